/*
 * Keeps one page address and lets the user open it again: SetPageUrl sets the stored address, the
 * caption, the shown address and the button's state together, and the button calls OpenPage, which
 * ignores an empty address.
 */
#include "ui/net/web_page_window.h"

#include <QDesktopServices>
#include <QUrl>
#include <QVBoxLayout>

namespace panelcraft::ui {

WebPageWindow::WebPageWindow(QWidget* parent) : QWidget(parent) {
  setWindowTitle(tr("网页"));
  auto* layout = new QVBoxLayout(this);
  note_ = new QLabel(tr("尚未打开网页."), this);
  address_ = new QLabel(this);
  address_->setObjectName("PageUrl");
  address_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  note_->setBuddy(address_);
  open_ = new QPushButton(tr("再次打开网页"), this);
  open_->setObjectName("open");
  // Stays disabled until SetPageUrl receives a non-empty address; an empty one disables it again.
  open_->setEnabled(false);
  connect(open_, &QPushButton::clicked, this, [this] { OpenPage(); });
  layout->addWidget(note_);
  layout->addWidget(address_);
  layout->addWidget(open_, 0, Qt::AlignLeft);
  layout->addStretch();
}

void WebPageWindow::SetPageUrl(const QString& url) {
  url_ = url;
  note_->setText(url.isEmpty() ? tr("尚未打开网页.") : tr("网页已在系统的浏览器中打开:"));
  address_->setText(url);
  open_->setEnabled(!url.isEmpty());
}

void WebPageWindow::OpenPage() {
  if (!url_.isEmpty()) QDesktopServices::openUrl(QUrl(url_));
}

}  // namespace panelcraft::ui
