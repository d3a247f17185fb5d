/*
 * Builds the two font-settings dialogs and the face preview they share. Each dialog loads its
 * model from the store for one dot size and lays out the common face section through
 * AddFaceSection. It then adds its own radio group, the character list editor and the confirm row.
 * A FacePreview tied to the face box redraws the preview once the face text has been still for 250
 * ms. Accept copies the face text and the list back into the model before Model.Confirm writes the
 * store, and the list passes through ListForStore on the way.
 */
#include "ui/fonts/font_dialogs.h"

#include <QCoreApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "base/messages.h"
#include "base/text.h"
#include "fonts/font_engine.h"
#include "ui/gbk.h"
#include "ui/widgets.h"

namespace panelcraft::ui {

namespace {

// NoInsert keeps typed names out of the list, which holds only the faces passed in. setEditText
// runs after addItems so the stored face is shown even when it is not one of them, instead of the
// first item that addItems makes current.
QComboBox* FaceBox(const QStringList& faces, const std::string& face, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName("zt");
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems(faces);
  box->setMaxVisibleItems(20);
  box->setEditText(FromGbk(face));
  box->setAccessibleName(QCoreApplication::translate("FontDialog", "字体"));
  return box;
}

QLabel* PreviewLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName("showfont");
  label->setFrameShape(QFrame::StyledPanel);
  // Drawn at the size the glyphs get; a long sample is cut at the edge
  // rather than widening the dialog.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setAccessibleName(QCoreApplication::translate("FontDialog", "字体演示"));
  return label;
}

QLabel* SubstituteLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName("substitute");
  label->setWordWrap(true);
  return label;
}

// What both font dialogs open with: the bold heading, the face row, the
// preview drawn with the sample and the line naming a substitute face.
struct FaceSection {
  QLabel* Heading;
  QComboBox* Face;
  QLabel* Preview;
  QLabel* Substitute;
};
// Widgets go into `column` in this order: heading, face row (label, then the box taking the spare
// width), preview, substitute line. Each caller copies the four pointers into its own fields.
FaceSection AddFaceSection(QDialog* dialog, QVBoxLayout* column, const std::string& heading, const QStringList& faces,
                           const std::string& face, const QString& sample) {
  FaceSection s;
  s.Heading = Heading(FromGbk(heading), dialog);
  s.Heading->setObjectName("Label1");
  column->addWidget(s.Heading);

  s.Face = FaceBox(faces, face, dialog);
  auto* faceLabel = new QLabel(QCoreApplication::translate("FontDialog", "字体(&F):"), dialog);
  // The buddy makes the "&F" mnemonic move focus to the face box.
  faceLabel->setBuddy(s.Face);
  auto* faceRow = new QHBoxLayout;
  faceRow->addWidget(faceLabel);
  faceRow->addWidget(s.Face, 1);
  column->addLayout(faceRow);
  s.Preview = PreviewLabel(sample, dialog);
  s.Substitute = SubstituteLabel(dialog);
  column->addWidget(s.Preview);
  column->addWidget(s.Substitute);
  return s;
}

QPlainTextEdit* ListEditor(const char* name, const std::string& list, QWidget* parent) {
  auto* editor = new QPlainTextEdit(ListForEditor(list), parent);
  editor->setObjectName(name);
  editor->setAccessibleName(QCoreApplication::translate("FontDialog", "字符列表"));
  editor->setMinimumHeight(140);
  return editor;
}

// The "确认" button, alone at the right of the last row of `column`.
QPushButton* AddConfirmRow(QWidget* parent, QVBoxLayout* column) {
  auto* button = new QPushButton(QCoreApplication::translate("FontDialog", "确认(&O)"), parent);
  button->setObjectName("Button1");
  button->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(button);
  column->addLayout(row);
  return button;
}

}  // namespace

// The editor uses "\n" and the store uses CR LF. "a\r\nb" becomes "a\nb" before GBK decoding.
// ListForStore encodes to GBK first and then turns each "\n" into "\r\n", so a CR LF list that is
// opened and confirmed unchanged comes back as the same bytes.
QString ListForEditor(const std::string& gbk) { return FromGbk(ReplaceAll(gbk, "\r\n", "\n")); }

std::string ListForStore(const QString& text) { return ReplaceAll(ToGbk(text), "\n", "\r\n"); }

// Parented to the face box, so it is deleted with it. Each edit restarts the single-shot timer, so
// a burst of typing causes one redraw 250 ms after the last key. Update runs once here to show the
// starting face.
FacePreview::FacePreview(QComboBox* face, QLabel* preview, QLabel* substitute, int pixelSize, bool chinese)
    : QObject(face), face_(face), preview_(preview), substitute_(substitute), pixelSize_(pixelSize), chinese_(chinese) {
  pause_.setSingleShot(true);
  pause_.setInterval(250);
  connect(&pause_, &QTimer::timeout, this, &FacePreview::Update);
  connect(face_, &QComboBox::editTextChanged, this, [this] { pause_.start(); });
  Update();
}

void FacePreview::Update() {
  // The label is the pixel size plus 24 high, e.g. 48 gives 72 px. Stopping the timer drops a
  // pending redraw when Update is called directly.
  preview_->setFixedHeight(pixelSize_ + 24);
  pause_.stop();
  const std::string name = ToGbk(face_->currentText());
  const Result<ResolvedFace> resolved = ResolveFace(name, pixelSize_, chinese_);
  QFont font = preview_->font();
  // When the name does not resolve, the preview keeps its current family and only takes the size.
  // The substitute line then carries the failure message. Bold is always cleared.
  if (resolved) font.setFamilies({QString::fromStdString(resolved->Family)});
  font.setPixelSize(pixelSize_);
  font.setBold(false);
  preview_->setFont(font);
  // Three cases: a resolve failure shows its message, an uninstalled name shows the face used
  // instead, and otherwise the face is reported as installed.
  if (!resolved) {
    substitute_->setText(FromGbk(resolved.Message()));
  } else if (!resolved->Installed) {
    substitute_->setText(tr("此字体没有安装, 生成时使用: ") + QString::fromStdString(resolved->Family));
  } else {
    substitute_->setText(tr("已安装的字体"));
  }
  preview_->setAccessibleDescription(substitute_->text());
}

// Model.Load runs before any widget is built because the heading, face and list are all taken from
// the model.
ChineseFontDialogWindow::ChineseFontDialogWindow(THashTable& store, int32_t dotSize, const QStringList& faces,
                                                 UserMessages& messages, QWidget* parent)
    : QDialog(parent), store_(store), messages_(messages) {
  setObjectName("ThzeditForm");
  setWindowTitle(tr("编辑汉字设置"));
  Model.Load(store, dotSize);
  auto* column = new QVBoxLayout(this);
  const FaceSection top = AddFaceSection(this, column, Model.Heading(), faces, Model.Face, tr("汉字字体演示  "));
  Heading = top.Heading;
  Face = top.Face;
  Preview = top.Preview;
  Substitute = top.Substitute;

  Gb2312 = new QRadioButton(tr("使用全部GB2312汉字(6763个汉字+682个全角字符)"), this);
  Gb2312->setObjectName("rb2");
  AllGbk = new QRadioButton(tr("使用全部GBK汉字(21003个汉字与字符,含简繁体以及生僻字)"), this);
  AllGbk->setObjectName("rb3");
  Partial = new QRadioButton(tr("使用部分汉字"), this);
  Partial->setObjectName("rb1");
  // Group ids are the Model.Choice values (0 partial, 1 GB2312, 2 all GBK), not the order of the
  // buttons in the column.
  auto* group = new QButtonGroup(this);
  group->addButton(Partial, 0);
  group->addButton(Gb2312, 1);
  group->addButton(AllGbk, 2);
  column->addWidget(Gb2312);
  column->addWidget(AllGbk);
  column->addWidget(Partial);
  List = ListEditor("memohz", Model.List, this);
  column->addWidget(List, 1);
  Confirm = AddConfirmRow(this, column);

  // Created after the face section exists; the preview is drawn at dotSize pixels as Chinese text.
  Previewer = new FacePreview(Face, Preview, Substitute, dotSize, true);
  ShowChoice();
  // The model is updated first; ShowChoice then re-syncs the checks and whether the list can be
  // edited.
  connect(group, &QButtonGroup::idClicked, this, [this](int id) {
    Model.Choice = id;
    ShowChoice();
  });
  connect(Confirm, &QPushButton::clicked, this, &ChineseFontDialogWindow::Accept);
  resize(560, 520);
}

// Any Choice other than 0 or 1 checks AllGbk, so an unexpected stored value shows as all GBK.
void ChineseFontDialogWindow::ShowChoice() {
  Partial->setChecked(Model.Choice == 0);
  Gb2312->setChecked(Model.Choice == 1);
  AllGbk->setChecked(Model.Choice != 0 && Model.Choice != 1);
  List->setEnabled(Model.ListEnabled());
}

// On a failed Confirm the message is shown and the dialog stays open with the edits in place. Only
// success calls accept().
void ChineseFontDialogWindow::Accept() {
  Model.Face = ToGbk(Face->currentText());
  Model.List = ListForStore(List->toPlainText());
  if (const Status confirmed = Model.Confirm(store_); !confirmed) {
    messages_.Show(confirmed.Message());
    return;
  }
  accept();
}

AsciiFontDialogWindow::AsciiFontDialogWindow(THashTable& store, int32_t dotSize, const QStringList& faces,
                                             QWidget* parent)
    : QDialog(parent), store_(store) {
  setObjectName("Tasceditform");
  setWindowTitle(tr("设置ASC字体参数"));
  Model.Load(store, dotSize);
  auto* column = new QVBoxLayout(this);
  const FaceSection top = AddFaceSection(this, column, Model.Heading(), faces, Model.Face, "ABCDEFG abcdefg 1234567890.00");
  Heading = top.Heading;
  Face = top.Face;
  Preview = top.Preview;
  Substitute = top.Substitute;

  // Checked only when the stored value is exactly 1; a click stores 1 or 0.
  FixedWidth = new QCheckBox(tr("强制等宽"), this);
  FixedWidth->setObjectName("cb1");
  FixedWidth->setChecked(Model.FixedWidth == 1);
  All = new QRadioButton(tr("使用全部asc字符"), this);
  All->setObjectName("rb1");
  Partial = new QRadioButton(tr("使用部分asc字符"), this);
  Partial->setObjectName("rb2");
  // Group ids are the Model.Set values: 0 all characters, 1 partial.
  auto* group = new QButtonGroup(this);
  group->addButton(All, 0);
  group->addButton(Partial, 1);
  column->addWidget(FixedWidth);
  column->addWidget(All);
  column->addWidget(Partial);
  List = ListEditor("memoasc", Model.List, this);
  column->addWidget(List, 1);
  Confirm = AddConfirmRow(this, column);

  Previewer = new FacePreview(Face, Preview, Substitute, dotSize, false);
  ShowSet();
  connect(FixedWidth, &QCheckBox::clicked, this, [this](bool checked) { Model.FixedWidth = checked ? 1 : 0; });
  connect(group, &QButtonGroup::idClicked, this, [this](int id) {
    Model.Set = id;
    ShowSet();
  });
  connect(Confirm, &QPushButton::clicked, this, &AsciiFontDialogWindow::Accept);
  resize(560, 480);
}

// Any nonzero Set checks Partial.
void AsciiFontDialogWindow::ShowSet() {
  All->setChecked(Model.Set == 0);
  Partial->setChecked(Model.Set != 0);
  List->setEnabled(Model.ListEnabled());
}

void AsciiFontDialogWindow::Accept() {
  Model.Face = ToGbk(Face->currentText());
  Model.List = ListForStore(List->toPlainText());
  Model.Confirm(store_);
  accept();
}

}  // namespace panelcraft::ui
