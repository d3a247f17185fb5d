/*
 * Implements Transport with a QSerialPort that lives on its own QThread, reached through Io. Port
 * operations run on that thread through Run, which blocks the caller until they finish, while
 * SendBytes only posts its write. Incoming bytes collect in pending and reach Received on the I/O
 * thread. They arrive either as full ReceiveBlockBytes blocks or, once the quiet timer has seen no
 * data for the read interval, as the remainder. The open flag, baud and interval are atomics, so
 * other threads read them without a round trip.
 */
#include "device/serial/qt_serial_transport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>

#if defined(__linux__)
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

#include "base/text.h"
#include "tasks/task_runner.h"
#include "base/msg.h"

namespace panelcraft {

struct QtSerialTransport::Io {
  QtSerialTransport& owner;
  QThread thread;
  TaskRunner* context = nullptr;  // lives in `thread`; parent of port and timer
  QSerialPort* port = nullptr;
  QTimer* quiet = nullptr;
  QByteArray pending;
  std::atomic<bool> open{false};
  std::atomic<int32_t> baud{115200};
  std::atomic<int32_t> interval{Transport::DefaultReadInterval};

  explicit Io(QtSerialTransport& o) : owner(o) {}

  // Runs f on the I/O thread and waits for it (directly when called there,
  // from a Received handler, say, which a blocking call would deadlock).
  void Run(const std::function<void()>& f) {
    if (QThread::currentThread() == &thread)
      f();
    else
      context->RunAndWait(f);
  }

  void Deliver(QByteArray bytes) {
    if (bytes.isEmpty() || !owner.Received) return;
    owner.Received(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  }

  void Flush() {
    quiet->stop();
    QByteArray block;
    // Swapping leaves pending empty and hands everything it held to Deliver as one block.
    block.swap(pending);
    Deliver(block);
  }

  void ReadReady() {
    pending += port->readAll();
    // With a block size of 4096, a read of 5000 bytes delivers one block at once. The other 904
    // bytes wait for the quiet timer, which each new read restarts, and are then delivered by
    // Flush.
    while (static_cast<size_t>(pending.size()) >= Transport::ReceiveBlockBytes) {
      const QByteArray block = pending.left(static_cast<qsizetype>(Transport::ReceiveBlockBytes));
      pending.remove(0, static_cast<qsizetype>(Transport::ReceiveBlockBytes));
      Deliver(block);
    }
    if (!pending.isEmpty())
      quiet->start(std::max(1, interval.load()));
    else
      quiet->stop();
  }

  void Setup() {
    // These objects are created on the I/O thread with the context as parent, so their signals and
    // the timer are handled there.
    port = new QSerialPort(context);
    quiet = new QTimer(context);
    quiet->setSingleShot(true);
    quiet->setTimerType(Qt::PreciseTimer);
    QObject::connect(quiet, &QTimer::timeout, context, [this] { Flush(); });
    QObject::connect(port, &QSerialPort::readyRead, context, [this] { ReadReady(); });
    QObject::connect(port, &QSerialPort::errorOccurred, context, [this](QSerialPort::SerialPortError error) {
      // The device went away (unplugged adapter, the far end of a
      // pseudo-terminal hung up): what came before still counts.
      if (error == QSerialPort::ResourceError && port->isOpen()) {
        Flush();
        port->close();
        open = false;
      }
    });
  }

  Status OpenPort(const std::string& name, int32_t rate) {
    if (port->isOpen()) {
      Flush();
      port->close();
    }
    port->setPortName(QString::fromStdString(GbkToUtf8(name)));
    port->setBaudRate(rate);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::SoftwareControl);
    if (!port->open(QIODevice::ReadWrite)) {
      const QSerialPort::SerialPortError error = port->error();
      const std::string reason = port->errorString().toStdString();
      port->clearError();
      if (error == QSerialPort::OpenError) return Status::Failure(Msg::tr("此串口已经打开"));
      if (error == QSerialPort::DeviceNotFoundError || error == QSerialPort::PermissionError)
        return Status::Failure(Msg::tr("打开串口出错\r\n此串口不存在或被占用"));
      return Status::Failure(Msg::tr("打开串口出错\r\n") + Utf8ToGbk(reason));
    }
    // A pseudo-terminal has no modem lines: failing to set them is no error.
    port->setDataTerminalReady(true);
    port->setRequestToSend(true);
    port->clearError();
#if defined(__linux__)
    // USB adapters hold received bytes for up to 16 ms unless told not to;
    // this protocol waits for a reply after every block.
    serial_struct serial{};
    const int fd = static_cast<int>(port->handle());
    if (::ioctl(fd, TIOCGSERIAL, &serial) == 0) {
      serial.flags |= ASYNC_LOW_LATENCY;
      ::ioctl(fd, TIOCSSERIAL, &serial);
    }
#endif
    // Bytes left in the driver or in pending from before opening are dropped, so they cannot be
    // read as a reply.
    port->clear(QSerialPort::AllDirections);
    pending.clear();
    baud = rate;
    open = true;
    return Status::Success();
  }

  void ClosePort() {
    if (port->isOpen()) {
      Flush();
      port->close();
    }
    pending.clear();
    open = false;
  }
};

QtSerialTransport::QtSerialTransport() : io_(std::make_unique<Io>(*this)) {
  // Qt's event loops need the application object, which the program makes
  // first thing in main().
  if (!QCoreApplication::instance()) qFatal("QtSerialTransport: make the QCoreApplication before the serial port");
  io_->context = new TaskRunner;
  // The runner is moved to the thread before it starts, so tasks given to it run there; Setup then
  // creates the port and the timer on that thread.
  io_->context->moveToThread(&io_->thread);
  io_->thread.start();
  io_->Run([this] { io_->Setup(); });
}

QtSerialTransport::~QtSerialTransport() {
  // The port and the timer are closed and deleted on the thread they belong to, before that
  // thread's loop is quit.
  io_->Run([this] {
    io_->ClosePort();
    delete io_->port;
    delete io_->quiet;
  });
  io_->thread.quit();
  io_->thread.wait();
  // The context is deleted only after the thread has finished, when nothing can run on it.
  delete io_->context;
}

Status QtSerialTransport::Open(const std::string& name, int32_t baud) {
  Status error;
  // Capturing by reference works because Run waits until the lambda has run.
  io_->Run([&] { error = io_->OpenPort(name, baud); });
  return error;
}

void QtSerialTransport::Close() {
  io_->Run([this] { io_->ClosePort(); });
}

bool QtSerialTransport::IsOpen() const { return io_->open; }

int32_t QtSerialTransport::Baud() const { return io_->baud; }

void QtSerialTransport::SetReadInterval(int32_t ms) { io_->interval = ms; }

void QtSerialTransport::SendBytes(std::string_view bytes) {
  if (bytes.empty() || !io_->open) return;
  // The bytes are copied because this returns before the posted write runs, when the caller's view
  // may be gone.
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  io_->context->Post([this, data] {
    // The port may have closed between posting and running, so it is checked again on the I/O
    // thread.
    if (io_->port->isOpen()) io_->port->write(data);
  });
}

std::vector<std::string> QtSerialTransport::SystemPortNames() {
  std::vector<std::string> names;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    names.push_back(Utf8ToGbk(info.portName().toStdString()));
  return names;
}

}  // namespace panelcraft
