// The font settings window ("字符点阵设置", short name "fontedit"): the
// built-in 12- and 16-dot fonts, the 16-dot GBK box, and for each of the
// sizes 24, 32, 48 and 64 an ASCII and a Chinese settings line with its
// "设置" button; "生成" opens the generation run window once all eight faces
// are set. Every showing reads the project store again.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

namespace panelcraft::ui {

class FontRunWindow;
class Workbench;

class FontSettingsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit FontSettingsWindow(Workbench& bench, QWidget* parent = nullptr);

  QCheckBox* Gbk16 = nullptr;      // gbk16 "启用GBK16全字库"
  QPushButton* Generate = nullptr;  // Button1 "生成"
  // The summary label of a line: Summary("asc", 24) is zt24asc.
  QLabel* Summary(const char* kind, int size) const;
  QPushButton* EditButton(const char* kind, int size) const;

  // The settings lines, the "生成" button and the 16-dot box from the store.
  void RefreshSummary();
  // The "设置" buttons: the dialog of a size, then the summary again.
  void EditAscii(int size);
  void EditChinese(int size);
  // "生成": shows the run window.
  void OpenRunWindow();
  FontRunWindow* RunWindow() const { return run_; }

  // The installed face names, read at the first dialog and kept.
  const QStringList& Faces();
  // Runs a dialog modally; tests fill and confirm it here instead.
  std::function<void(QDialog&)> RunDialog;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* SizeGroup(int size);
  Workbench& bench_;
  std::map<std::string, QLabel*> summaries_;
  std::map<std::string, QPushButton*> edits_;
  QStringList faces_;
  bool facesRead_ = false;
  FontRunWindow* run_ = nullptr;
};

}  // namespace panelcraft::ui
