// The C code generator ("C代码生成器"), a modal window: statements in, the C
// calls that send them out, with the Chinese text mode, the plan and the
// single-line choice; the output can be copied to the clipboard or saved to
// a file (GBK, CR LF) to paste into a microcontroller's firmware.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <string>

namespace panelcraft {
class UserMessages;
}

namespace panelcraft::ui {

class CCodeDialog : public QDialog {
  Q_OBJECT
 public:
  CCodeDialog(UserMessages& messages, QWidget* parent = nullptr);

  // The input as GBK statements (one or more a line).
  void SetInput(const std::string& gbk);
  // "转换成C代码": the input converted into the output.
  void Convert();
  // The output as the file holds it: GBK, lines ended by CR LF.
  std::string OutputFileBytes() const;
  void CopyOutput();
  void SaveOutput();

  // Where to save; tests answer here. Empty: cancelled.
  std::function<QString()> ChooseSaveFile;

  QPlainTextEdit* Input = nullptr;   // lmxcode
  QComboBox* Mode = nullptr;         // cb1
  QComboBox* Plan = nullptr;         // cb2
  QCheckBox* SingleLine = nullptr;   // r1
  QPushButton* ConvertButton = nullptr;  // Button1
  QPlainTextEdit* Output = nullptr;  // ccc
  QPushButton* Copy = nullptr;
  QPushButton* Save = nullptr;

 private:
  UserMessages& messages_;
  std::string code_;  // the last conversion (GBK, CR LF)
};

}  // namespace panelcraft::ui
