/*
 * Routes the core's messages either to the Answer hook, when one is set, or to modal Qt boxes
 * parented to Parent, with the GBK text converted to a QString first.
 */
#include "ui/qt_messages.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "base/text.h"
#include "ui/gbk.h"

namespace panelcraft::ui {

QString MessageTitle() { return QCoreApplication::translate("QtMessages", "系统提示"); }

void QtMessages::Show(const std::string& text) {
  if (Answer) {
    Answer(text, false);
    return;
  }
  QMessageBox::information(Parent, MessageTitle(), FromGbk(text));
}

bool QtMessages::Ask(const std::string& text) {
  if (Answer) return Answer(text, true);
  QMessageBox box(QMessageBox::Information, MessageTitle(), FromGbk(text), QMessageBox::Yes | QMessageBox::No, Parent);
  // Yes is the default button, so Enter confirms the question.
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace panelcraft::ui
