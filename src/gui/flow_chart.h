// The start page's flow chart: the design steps as buttons in rows, from
// "开始" at the top to "完成" at the bottom, joined by arrows drawn in the
// widget's own painting so that they stay crisp at every scale.
#pragma once

#include <QPushButton>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

namespace panelcraft::ui {

class FlowChart : public QWidget {
  Q_OBJECT
 public:
  explicit FlowChart(QWidget* parent = nullptr);
  // The step buttons by name (A1, B1, B2, C1 .. C6, D1).
  QPushButton* Step(const std::string& name) const { return steps_.at(name); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPushButton* AddStep(const char* name, const QString& text);
  std::map<std::string, QPushButton*> steps_;
  std::vector<std::vector<QWidget*>> rows_;  // top to bottom, the ends included
  QWidget* begin_ = nullptr;
  QWidget* end_ = nullptr;
};

}  // namespace panelcraft::ui
