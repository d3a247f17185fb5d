// The main window: menus, the title strip with the back button and the open
// project, one central area holding every child window by its short name
// (one in front), and the status strip with the link state, the display's
// resolution and memory, the memory bar and the refresh button. It maps
// events to the context's commands; the navigation and the menus' rules are
// core models (Navigator, MenusFor, StatusFor).
#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <filesystem>

#include "app/main_state.h"
#include "base/job.h"
#include "base/result.h"
#include "net/server.h"
#include "app/navigation.h"
#include "pages/page_console.h"
#include "ui/job_runner.h"
#include "ui/qt_messages.h"

namespace panelcraft {
class Connection;
class Tglobal;
}

namespace panelcraft::ui {

class CCodeDialog;
class MemoryBar;
class NewProjectDialog;
class StartPage;
class WebPageWindow;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // `link` is the serial link of the program (made by RunProgram or a
  // test); without one the window makes its own on Qt Serial Port.
  MainWindow(Tglobal& g, QtMessages& messages, Connection* link = nullptr, QWidget* parent = nullptr);
  ~MainWindow() override;

  Tglobal& g;
  QtMessages& Messages;
  Navigator Nav;
  JobRunner Jobs;
  // The download server (offline when none is configured), for the help
  // pages and the demonstrations.
  ServerAddress Server;
  // The page console's model: the console window shows it, the designer
  // reads its editor text and writes the designed statements back into it
  // (then emits ConsoleEditorChanged so that the console shows them).
  PageConsole Console;
  // The serial link: the connection window's model, the port and its steps.
  Connection& Link() const { return *connection_; }

  // Which file a dialog chose; tests answer here instead of the user. The
  // default shows Qt's file dialogs. Empty: cancelled.
  enum class FileChoice { OpenProject, SaveProjectAs, NewProjectFile };
  std::function<QString(FileChoice, const QString& suggested)> ChooseFile;
  // Runs the new-project dialog; tests fill and accept it here.
  std::function<void(NewProjectDialog&)> RunNewProjectDialog;
  // Runs the C code generator modally; tests drive it here.
  std::function<void(CCodeDialog&)> RunCCodeDialog;

  void Navigate(const std::string& name) { Nav.Navigate(name); }
  // The child window by short name; a child added as a factory is made here
  // the first time it is asked for (start-up makes only the start page).
  QWidget* Child(const std::string& name) const;
  void AddChild(const std::string& name, QWidget* child);
  using ChildFactory = std::function<QWidget*()>;
  void AddChild(const std::string& name, ChildFactory make);
  // Where the children sit; a child made with it as parent is not moved.
  QWidget* ChildArea() const { return stack_; }
  QAction* Action(const char* name) const;
  StartPage* Start() const { return start_; }

  // The project commands of the "文件" menu.
  void NewProject();
  void OpenProject();
  void OpenProjectFile(const QString& path);
  void SaveProject();
  void SaveProjectAs();
  void CloseProject();
  // "刷新显示": menus, image, status and memory bar; the workspace saved.
  void RefreshCommand();
  // Shows the start page and refreshes it (after every project command).
  void ShowStartPage();
  // The C code generator with the given input, or with its input as it was.
  void ShowCCode(const std::optional<std::string>& input = std::nullopt);
  // A help page of the server: in the web page window or the system's browser.
  void OpenHelpPage(const std::string& url, bool inWindow);

  // Renders the main window with each child in front into dir/<name>.png.
  bool SaveScreenshots(const QString& dir);

 signals:
  void ConsoleEditorChanged();
  // The console's "辅助设计": the designer (now in front) imports the
  // console's editor text.
  void DesignerImportRequested();
  // Files were added to the project's picture folder (a GIF strip, the
  // keyboard pictures): the picture window loads the folder again.
  void PictureFolderChanged();
  // The link state or the open project changed (menus and status follow).
  void LinkChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  QWidget* BuildTitleStrip();
  QWidget* BuildStatusStrip();
  void ApplyMenus(const MenuState& menus);
  void UpdateStatus();
  void UpdateStatusTexts();
  void ShowLinkStatus();
  QAction* AddItem(QMenu* menu, const char* name, const QString& text, std::function<void()> action,
                   const QKeySequence& shortcut = {});

  QStackedWidget* stack_ = nullptr;
  mutable std::map<std::string, QWidget*> children_;
  mutable std::map<std::string, ChildFactory> factories_;
  std::map<std::string, QAction*> actions_;
  QPushButton* back_ = nullptr;
  QLabel* project_ = nullptr;
  QLabel* link_ = nullptr;
  QLabel* device_ = nullptr;
  QLabel* middleScale_ = nullptr;
  QLabel* endScale_ = nullptr;
  MemoryBar* bar_ = nullptr;
  StartPage* start_ = nullptr;
  struct OwnLink;
  std::unique_ptr<OwnLink> ownLink_;
  Connection* connection_ = nullptr;
  CCodeDialog* cCode_ = nullptr;
};

}  // namespace panelcraft::ui
