// The tile list of the picture windows: 160 x 160 tiles in rows, each with
// its thumbnail centred and its caption at the top left corner. The user
// reorders the tiles by dragging one to another's place (or with
// Ctrl+arrow keys on the current tile); the list only reports the move, the
// window applies it to the library. Picture files dropped from elsewhere are
// reported too.
#pragma once

#include <QImage>
#include <QMimeData>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace panelcraft::ui {

class TileList : public QWidget {
  Q_OBJECT
 public:
  static constexpr int TileSize = 160;
  static constexpr int Gap = 8;

  struct Tile {
    QImage Thumbnail;  // none: the file did not decode
    QString Caption;   // e.g. "3(logo.jpg)"
    QString Problem;   // why it did not decode, or its damage
  };

  explicit TileList(QWidget* parent = nullptr);
  void SetTiles(std::vector<Tile> tiles);
  int Count() const { return static_cast<int>(tiles_.size()); }
  const Tile& TileAt(int index) const { return tiles_[static_cast<size_t>(index)]; }
  // The tile under a point, or -1.
  int IndexAt(const QPoint& point) const;
  QRect TileRect(int index) const;
  int Current() const { return current_; }
  // Whether drags and drops are taken (not while the list is being loaded).
  void SetMovable(bool movable) { movable_ = movable; }
  // What a drop does with the dragged data: reports its local files.
  bool Drop(const QMimeData* mime);

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 signals:
  void TileMoved(int from, int to);
  void FilesDropped(const QStringList& paths);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int Columns(int width) const;
  void SetCurrent(int index);
  void Describe();

  std::vector<Tile> tiles_;
  int current_ = -1;
  int pressed_ = -1;  // the tile a drag started on
  int target_ = -1;   // where it would go
  QPoint pressPoint_;
  bool dragging_ = false;
  bool movable_ = true;
};

}  // namespace panelcraft::ui
