/*
 * Gives unfinished windows and tools something to show. Placeholder is a child window with a large
 * bold caption and the shared note, centred between stretches. ShowPlannedDialog shows the same
 * note in a modal dialog with a Close button.
 */
#include "app/ui/placeholder.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace panelcraft::ui {

namespace {

// The label is parented to the given widget, which owns and deletes it.
QLabel* Note(QWidget* parent) {
  auto* note = new QLabel("此窗口尚在开发中, 将在后续版本中提供.", parent);
  note->setAlignment(Qt::AlignCenter);
  return note;
}

}  // namespace

Placeholder::Placeholder(const QString& caption, QWidget* parent) : QWidget(parent) {
  setWindowTitle(caption);
  setAccessibleName(caption);
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(caption, this);
  QFont font = title->font();
  // The caption is drawn at 1.6 times the label's default point size.
  font.setPointSizeF(font.pointSizeF() * 1.6);
  font.setBold(true);
  title->setFont(font);
  title->setAlignment(Qt::AlignCenter);
  layout->addStretch();
  layout->addWidget(title);
  layout->addWidget(Note(this));
  layout->addStretch();
}

void ShowPlannedDialog(QWidget* parent, const QString& caption) {
  QDialog dialog(parent);
  dialog.setWindowTitle(caption);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(Note(&dialog));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  // Close emits rejected, which ends exec() below; the dialog lives on the stack until then.
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.exec();
}

}  // namespace panelcraft::ui
