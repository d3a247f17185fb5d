// What a window test stands on: a context in a home of the test's, a serial
// link on Qt Serial Port and a workbench over them, as the shell makes them,
// and the windows under test, each built on the workbench in an area that
// stands where the shell's child area stands. Navigating brings a window
// built here to the front. At the end the windows go, then the workbench,
// and the workspace is saved, as at the program's end. No main window: only
// its own tests build one.
#pragma once

#include <QStackedWidget>
#include <QString>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/global.h"
#include "app/link_jobs.h"
#include "app/main_state.h"
#include "device/device_link.h"
#include "device/serial/qt_serial_transport.h"
#include "ui/lang/c_code_dialog.h"
#include "ui/qt_messages.h"
#include "ui/workbench.h"

namespace panelcraft::test {

class WorkbenchFixture {
 public:
  // `ports` are added to the link's port list (pseudo-terminals).
  explicit WorkbenchFixture(const std::filesystem::path& home, std::vector<std::string> ports = {})
      : g(std::make_unique<Tglobal>(home, Messages)),
        device_(port_, clock_, g->ReceiveBuffer, g->ReceiveRoute),
        link_(*g, device_, std::move(ports)),
        bench_(std::make_unique<ui::Workbench>(*g, Messages, &link_)) {
    Messages.Parent = &Area;
    Area.setObjectName("children");
    Area.resize(1024, 640);
    // A window not built here (the start page, say) stands in front as an
    // empty page: the one in front before is hidden, as in the shell.
    Area.addWidget(elsewhere_);
    bench_->Nav.BringToFront = [this](const std::string& name) {
      QWidget* window = Window(name);
      Area.setCurrentWidget(window ? window : elsewhere_);
    };
    // The C code generator, as the shell shows it when a window asks.
    QObject::connect(bench_.get(), &ui::Workbench::CCodeRequested, &Area,
                     [this](const std::optional<std::string>& input) {
                       if (!cCode_) cCode_ = new ui::CCodeDialog(Messages, &Area);
                       if (input) cCode_->SetInput(*input);
                       bench_->RunCCodeDialog(*cCode_);
                     });
    g->Start();
  }
  ~WorkbenchFixture() {
    // The windows use the workbench until they go: they go first.
    for (auto& [name, window] : windows_) delete window;
    bench_.reset();
    g->Finish();
  }
  WorkbenchFixture(const WorkbenchFixture&) = delete;
  WorkbenchFixture& operator=(const WorkbenchFixture&) = delete;

  // Builds a window on the workbench as the shell does, under its short name.
  template <class W, class... Args>
  W* Add(const std::string& name, Args&&... args) {
    auto* window = new W(*bench_, std::forward<Args>(args)..., &Area);
    window->setObjectName(QString::fromStdString(name));
    windows_[name] = window;
    Area.addWidget(window);
    return window;
  }
  // A window built the first time it is asked for or navigated to, as the
  // shell builds its children.
  template <class W, class... Args>
  void AddLater(const std::string& name, Args... args) {
    later_[name] = [this, name, args...] { return Add<W>(name, args...); };
  }
  QWidget* Window(const std::string& name) {
    if (const auto it = windows_.find(name); it != windows_.end()) return it->second;
    const auto later = later_.find(name);
    if (later == later_.end()) return nullptr;
    const auto make = std::move(later->second);
    later_.erase(later);
    return make();
  }
  template <class W>
  W* Window(const std::string& name) {
    return static_cast<W*>(Window(name));
  }
  ui::Workbench& Bench() { return *bench_; }
  Connection& Link() { return link_; }
  // The short name of the window in front.
  QString Front() const { return QString::fromStdString(bench_->Nav.CurrentChild); }
  // What the shell's menus and status strip show now.
  MenuState Menus() const { return MenusFor(g->ProjectOpen(), g->LinkState); }
  StatusTexts Status() const { return StatusFor(*g); }

  ui::QtMessages Messages;  // tests answer through Messages.Answer
  std::unique_ptr<Tglobal> g;
  QStackedWidget Area;

 private:
  QtSerialTransport port_;
  SteadyClock clock_;
  DeviceLink device_;
  Connection link_;
  std::unique_ptr<ui::Workbench> bench_;
  std::map<std::string, QWidget*> windows_;
  std::map<std::string, std::function<QWidget*()>> later_;
  ui::CCodeDialog* cCode_ = nullptr;
  QWidget* elsewhere_ = new QWidget;
};

}  // namespace panelcraft::test
