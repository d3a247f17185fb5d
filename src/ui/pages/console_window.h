// The page list and command console ("pjm", "批界面编辑/命令发送"): the 128
// pages with their captions, the statement editor, the page's name and
// number, storing, the received-data log, sending the editor and the tool
// statements over the open port, the import of old page files, and the
// hand-over to the designer and to the C code generator. The window shows
// and edits the main window's PageConsole, which holds the logic.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/job_feed.h"
#include "pages/page_console.h"

namespace panelcraft {
class Connection;
}

namespace panelcraft::ui {

class Workbench;

class ConsoleWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ConsoleWindow(Workbench& bench, QWidget* parent = nullptr);

  // The import's file choice (Page1.str); tests answer here. Empty: cancelled.
  std::function<QString()> ChooseOldPageFile;

  QListWidget* PageButtons = nullptr;  // plist
  QPlainTextEdit* Editor = nullptr;    // txmemo
  QPlainTextEdit* Received = nullptr;  // rxmemo
  QLineEdit* Name = nullptr;           // pjmname
  QLabel* Number = nullptr;            // pjmbh
  QPushButton* Store = nullptr;        // Button2 "存入批界面"
  QPushButton* Designer = nullptr;     // Button3
  QPushButton* Send = nullptr;         // Button1 "串口发送"
  std::vector<QToolButton*> Tools;     // SpeedButton1 .. SpeedButton9

  // The actions of the buttons.
  void ChoosePage(int index);
  void StorePage();
  void SendEditor();
  void SendTool(PageConsole::Tool tool);
  void ImportOldPages();
  void OpenDesigner();
  void ShowCCode();


 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildPageList();
  QWidget* BuildEditor();
  QWidget* BuildTools(QWidget* parent);
  // Model -> widgets.
  void ShowPageList();
  void ShowEditor();
  void ShowFields();
  void ShowReceiveLog();
  // The editor's text into the model; false (and the user told) when it
  // holds characters that GBK cannot carry.
  bool TakeEditor();
  void UpdateButtons();
  void Said(const Status& outcome);

  Workbench& bench_;
  PageConsole& console_;
  // What the display answers, from the port's thread.
  JobFeed<TextBatch> received_{this, [this](TextBatch&& blocks) {
                                 for (const std::string& block : blocks.Texts) console_.AppendReceived(block);
                                 ShowReceiveLog();
                               }};
};

}  // namespace panelcraft::ui
