/*
 * Lays out the generator window and converts on demand. Convert turns the input's LF breaks into
 * CR LF, encodes it as GBK, and passes it to ConvertToC with the two combo indexes and the
 * single-line choice, keeping the result in code_. The output box shows code_ with LF breaks. Copy
 * takes the shown text, and Save writes code_'s bytes to the file that ChooseSaveFile returns.
 */
#include "ui/lang/c_code_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/files.h"
#include "base/messages.h"
#include "base/text.h"
#include "lang/c_code.h"
#include "ui/gbk.h"

namespace panelcraft::ui {

CCodeDialog::CCodeDialog(UserMessages& messages, QWidget* parent) : QDialog(parent), messages_(messages) {
  setObjectName("Tccodeform");
  setWindowTitle(tr("C代码生成器"));
  const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  auto* layout = new QVBoxLayout(this);

  auto* inputLabel = new QLabel(tr("LMX 语句(&L)"), this);
  inputLabel->setObjectName("Label1");
  Input = new QPlainTextEdit(this);
  Input->setObjectName("lmxcode");
  Input->setLineWrapMode(QPlainTextEdit::NoWrap);
  Input->setFont(mono);
  inputLabel->setBuddy(Input);
  layout->addWidget(inputLabel);
  layout->addWidget(Input, 1);

  auto* options = new QGroupBox(tr("转换方案:"), this);
  options->setObjectName("GroupBox1");
  auto* form = new QFormLayout(options);
  Mode = new QComboBox(options);
  Mode->setObjectName("cb1");
  // The item order matters because Convert casts Mode's index directly to ChineseMode.
  Mode->addItems({tr("标准GB2312汉字(适用于支持GB2312编码的编辑器)"), tr("16进制转义汉字(适用于只支持unicode的编辑器)")});
  form->addRow(tr("汉字转换方式(&M):"), Mode);
  Plan = new QComboBox(options);
  Plan->setObjectName("cb2");
  // Plan's index is also cast to CCodePlan, so these items must follow that enumeration's order.
  Plan->addItems({tr("标准C语句方案"), tr("Anduino语句方案")});
  form->addRow(tr("语句方案(&P):"), Plan);
  SingleLine = new QCheckBox(tr("强制单行脚本"), options);
  SingleLine->setObjectName("r1");
  form->addRow(SingleLine);
  layout->addWidget(options);

  ConvertButton = new QPushButton(tr("转换成C代码(&C)"), this);
  ConvertButton->setObjectName("Button1");
  // Enter pressed outside the editors triggers the conversion.
  ConvertButton->setDefault(true);
  layout->addWidget(ConvertButton, 0, Qt::AlignLeft);

  Output = new QPlainTextEdit(this);
  Output->setObjectName("ccc");
  Output->setLineWrapMode(QPlainTextEdit::NoWrap);
  Output->setReadOnly(true);
  Output->setFont(mono);
  Output->setAccessibleName(tr("C代码"));
  layout->addWidget(Output, 1);

  auto* buttons = new QDialogButtonBox(this);
  Copy = buttons->addButton(tr("复制到剪贴板(&O)"), QDialogButtonBox::ActionRole);
  Copy->setObjectName("copy");
  Save = buttons->addButton(tr("保存到文件(&F)..."), QDialogButtonBox::ActionRole);
  Save->setObjectName("save");
  // The close button has the reject role, so it and Escape both end the dialog through reject.
  buttons->addButton(tr("关闭"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);

  // Returns an empty string on cancel, and SaveOutput then writes nothing.
  ChooseSaveFile = [this] {
    return QFileDialog::getSaveFileName(this, tr("保存C代码"), QString(), tr("C 源文件 (*.c *.h *.ino);;所有文件 (*)"));
  };
  connect(ConvertButton, &QPushButton::clicked, this, [this] { Convert(); });
  connect(Copy, &QPushButton::clicked, this, [this] { CopyOutput(); });
  connect(Save, &QPushButton::clicked, this, [this] { SaveOutput(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  resize(760, 560);
}

void CCodeDialog::SetInput(const std::string& gbk) { Input->setPlainText(FromGbkWithLf(gbk)); }

void CCodeDialog::Convert() {
  QString input = Input->toPlainText();
  // The editor gives LF breaks, but the converter gets CR LF, the form the file uses.
  input.replace("\n", "\r\n");
  code_ = ConvertToC(ToGbk(input), static_cast<CCodePlan>(Plan->currentIndex()),
                     static_cast<ChineseMode>(Mode->currentIndex()), SingleLine->isChecked());
  // The output is shown with LF breaks, while code_ keeps the converter's exact bytes for saving.
  Output->setPlainText(FromGbkWithLf(code_));
}

// The bytes as converted, not as shown: the file holds exactly what the
// generator wrote.
std::string CCodeDialog::OutputFileBytes() const { return code_.empty() ? std::string() : code_ + "\r\n"; }

// Copies the shown text with LF breaks, not code_'s CR LF bytes.
void CCodeDialog::CopyOutput() { QApplication::clipboard()->setText(Output->toPlainText()); }

void CCodeDialog::SaveOutput() {
  // If nothing has been converted yet, the current input is converted first; if that result is
  // also empty, the saved file is empty.
  if (code_.empty()) Convert();
  const QString file = ChooseSaveFile();
  if (file.isEmpty()) return;
  // A failed write is shown as a user message.
  const Status saved = SaveFileReplacing(ToPath(file), OutputFileBytes());
  if (!saved) messages_.Show(saved.Message());
}

}  // namespace panelcraft::ui
