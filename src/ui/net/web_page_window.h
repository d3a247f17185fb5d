// The web page window ("ie"): the page opens in the system's browser; the
// window shows its address and a button that opens it again.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace panelcraft::ui {

class WebPageWindow : public QWidget {
  Q_OBJECT
 public:
  explicit WebPageWindow(QWidget* parent = nullptr);
  void SetPageUrl(const QString& url);
  const QString& PageUrl() const { return url_; }
  // Opens PageUrl in the system's browser (nothing when it is empty).
  void OpenPage();

 private:
  QString url_;
  QLabel* note_ = nullptr;
  QLabel* address_ = nullptr;
  QPushButton* open_ = nullptr;
};

}  // namespace panelcraft::ui
