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
#include "base/language.h"
#include "ui/qt_messages.h"
#include "ui/workbench.h"

namespace panelcraft {
class Connection;
class Tglobal;
}

namespace panelcraft::ui {

class CCodeDialog;
class MemoryBar;
class StartPage;
class WebPageWindow;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // `link` is the serial link of the program (made by RunProgram or a
  // test); without one the workbench makes its own on Qt Serial Port.
  MainWindow(Tglobal& g, QtMessages& messages, Connection* link = nullptr, QWidget* parent = nullptr);
  ~MainWindow() override;

  // What the windows share; the main window owns it and builds every child
  // window with it.
  Workbench& Bench() const { return *bench_; }
  Tglobal& g;

  void Navigate(const std::string& name) { bench_->Navigate(name); }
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

  // The C code generator with the given input, or with its input as it was.
  void ShowCCode(const std::optional<std::string>& input = std::nullopt);
  // A help page of the server: in the web page window or the system's browser.
  void OpenHelpPage(const std::string& url, bool inWindow);

  // Renders the main window with each child in front into dir/<name>.png,
  // the dialogs and the splash, and with a project open the flow panel.
  bool SaveScreenshots(const QString& dir);
  // The start page's flow panel (a project open) into dir/start-flow.png.
  bool SaveFlowScreenshot(const QString& dir);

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
  // The help menu's language item: kept in the settings for the next start.
  void ChooseLanguage(Language language);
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
  std::unique_ptr<Workbench> bench_;
  CCodeDialog* cCode_ = nullptr;
};

}  // namespace panelcraft::ui
