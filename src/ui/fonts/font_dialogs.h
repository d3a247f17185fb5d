// The two modal dialogs of the font settings window: the Chinese characters
// of one size ("编辑汉字设置") and the ASCII characters of one size
// ("设置ASC字体参数"). Each shows the size's keys through its core model
// (ChineseFontDialog, AsciiFontDialog), previews the chosen face at the size
// it will be drawn at, and says which installed face draws a name that is
// not installed. "确认" writes the keys; closing otherwise writes nothing.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTimer>

#include "fonts/font_settings.h"

namespace panelcraft {
class THashTable;
class UserMessages;
}  // namespace panelcraft

namespace panelcraft::ui {

// The face box, its preview and the substitution line, shared by both
// dialogs: a change of the face text redraws the preview (after a short
// pause, so that typing stays quick).
class FacePreview : public QObject {
  Q_OBJECT
 public:
  FacePreview(QComboBox* face, QLabel* preview, QLabel* substitute, int pixelSize, bool chinese);
  // Draws the preview with the face the text resolves to, now.
  void Update();

 private:
  QComboBox* face_;
  QLabel* preview_;
  QLabel* substitute_;
  int pixelSize_;
  bool chinese_;
  QTimer pause_;
};

class ChineseFontDialogWindow : public QDialog {
  Q_OBJECT
 public:
  ChineseFontDialogWindow(THashTable& store, int32_t dotSize, const QStringList& faces, UserMessages& messages,
                          QWidget* parent = nullptr);

  ChineseFontDialog Model;
  QLabel* Heading = nullptr;      // Label1
  QComboBox* Face = nullptr;      // zt
  QLabel* Preview = nullptr;      // showfont
  QLabel* Substitute = nullptr;   // which face draws a name that is not installed
  QRadioButton* Gb2312 = nullptr;  // rb2
  QRadioButton* AllGbk = nullptr;  // rb3
  QRadioButton* Partial = nullptr;  // rb1
  QPlainTextEdit* List = nullptr;  // memohz
  QPushButton* Confirm = nullptr;  // Button1 "确认"
  FacePreview* Previewer = nullptr;

 private:
  void ShowChoice();
  void Accept();
  THashTable& store_;
  UserMessages& messages_;
};

class AsciiFontDialogWindow : public QDialog {
  Q_OBJECT
 public:
  AsciiFontDialogWindow(THashTable& store, int32_t dotSize, const QStringList& faces, QWidget* parent = nullptr);

  AsciiFontDialog Model;
  QLabel* Heading = nullptr;     // Label1
  QComboBox* Face = nullptr;     // zt
  QLabel* Preview = nullptr;     // showfont
  QLabel* Substitute = nullptr;
  QCheckBox* FixedWidth = nullptr;  // cb1 "强制等宽"
  QRadioButton* All = nullptr;      // rb1
  QRadioButton* Partial = nullptr;  // rb2
  QPlainTextEdit* List = nullptr;   // memoasc
  QPushButton* Confirm = nullptr;   // Button1 "确认"
  FacePreview* Previewer = nullptr;

 private:
  void ShowSet();
  void Accept();
  THashTable& store_;
};

// A character list as the editor shows it (line breaks as "\n") and as the
// store keeps it (CR LF, as typed on the display's home system).
QString ListForEditor(const std::string& gbk);
std::string ListForStore(const QString& text);

}  // namespace panelcraft::ui
