/*
 * Fills a table with a row for the scene and one per storable node on offer, lets the user edit
 * name, format, folder and options, and writes the checked rows. A row's state lives in its table
 * items (node ID, formats and chosen index, option values), so editors and options widgets can
 * come and go. Edits arrive in onItemChanged(), which keeps file name and format in agreement; the
 * Populating flag silences it while code changes items. save() writes the nodes first, commits
 * their files as one batch, and writes the scene last.
 */
#include "qTarnelSaveDataDialog_p.h"

#include "qTarnelApplication.h"
#include "qTarnelIODialogUtils_p.h"
#include "qTarnelFileWriterOptionsWidget.h"
#include "qTarnelLayoutManager.h"

#include <qTarnelCoreIOManager.h>
#include <qTarnelIOOptions.h>
#include <qTarnelSettingsUtils.h>
#include <tarnelFileReplacement.h>

#include <ctkCheckableHeaderView.h>
#include <ctkCheckableModelHelper.h>
#include <ctkDirectoryButton.h>
#include <ctkPathLineEdit.h>
#include <ctkVTKWidgetsUtils.h>

#include <vtkCommand.h>
#include <vtkDataFileFormatHelper.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLStorableNode.h>
#include <vtkKSDLStorageNode.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSet>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOption>
#include <QTableWidgetItem>

namespace
{
// Kept under Qt::UserRole of the type cell. The scene row is recognised by this text and not by
// its position; see type() and findSceneRow().
const char* const SceneMarker = "Scene";

// Null when no application is running, so the functions below test the result before they use it.
qTarnelCoreIOManager* coreIOManager()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? app->coreIOManager() : nullptr;
}

/// The extension of a format text (".nrrd"); empty for a folder ("*").
QString formatExtension(const QString& format)
{
  const QString extension =
    QString::fromUtf8(vtkDataFileFormatHelper::GetFileExtensionFromFormatString(format.toUtf8().constData()).c_str());
  // With an empty extension forceFileNameExtension() returns the bare base name, which is what a
  // folder needs.
  return extension == "*" ? QString() : extension;
}

/// Whether \a path lies in \a root (or is it).
bool isInFolder(const QString& path, const QString& root)
{
  const QString cleanRoot = QDir::cleanPath(root);
  // The slash is part of the test so that "/usrlocal/x" is not taken to lie in "/usr". A root that
  // already ends in a slash, such as "/", gets no second one.
  return path == cleanRoot || path.startsWith(cleanRoot.endsWith('/') ? cleanRoot : cleanRoot + '/');
}

/// A folder data is not written into unasked: one the user cannot write,
/// or one of the system's own (installed programs and the data they came
/// with), which even an administrator's session should leave alone.
bool isProtectedFolder(const QString& folder)
{
  const QFileInfo info(folder);
  // A folder that does not exist yet passes this test and is judged by its path alone. An existing
  // path that is a file and not a folder counts as protected.
  if (info.exists() && (!info.isDir() || !info.isWritable()))
  {
    return true;
  }
  // canonicalFilePath() follows symbolic links, so a link in the home folder that leads to
  // /opt/data is judged as /opt/data. It gives an empty text for a path that does not exist, hence
  // the absolute path in that case.
  const QString path = QDir::cleanPath(info.exists() ? info.canonicalFilePath() : info.absoluteFilePath());
  QStringList roots;
#if defined(Q_OS_WIN)
  for (const char* variable : { "ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "SystemRoot" })
  {
    // The variables hold backslashes while the paths compared hold forward slashes. An unset
    // variable gives an empty text and adds no root.
    const QString value = QDir::fromNativeSeparators(qEnvironmentVariable(variable));
    if (!value.isEmpty())
    {
      roots << value;
    }
  }
#else
  roots << "/usr"
        << "/opt"
        << "/etc"
        << "/bin"
        << "/sbin"
        << "/lib"
        << "/lib32"
        << "/lib64"
        << "/boot"
        << "/var/lib"
        << "/snap"
        << "/nix/store";
#if defined(Q_OS_MACOS)
  roots << "/System"
        << "/Library"
        << "/Applications";
#endif
#endif
  for (const QString& root : roots)
  {
    if (isInFolder(path, root))
    {
      return true;
    }
  }
  return false;
}

// Makes a QString of a C string that may be null. Null gives an empty text, so callers need a
// single isEmpty() test for unset and empty values.
QString fromUtf8(const char* text)
{
  return QString::fromUtf8(text ? text : "");
}

/// Shows the folder of a Directory cell shortened in its middle while it is
/// not being edited ("/home/user/…/study/session"), so that both its start
/// and the folder's own name stay readable however narrow the column; the
/// cell's tool tip holds the whole path. Editing shows the whole path.
class ElidedPathPainter : public QObject
{
public:
  // The edit is the QObject parent and deletes the painter with itself, so the code that creates
  // one keeps no pointer to it.
  explicit ElidedPathPainter(QLineEdit* edit)
    : QObject(edit)
  {
    edit->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override
  {
    QLineEdit* edit = qobject_cast<QLineEdit*>(watched);
    // With the focus the edit paints itself, so that the cursor, the selection and the whole path
    // show while the user types.
    if (!edit || event->type() != QEvent::Paint || edit->hasFocus())
    {
      return false;
    }
    QPainter painter(edit);
    const QRect area = edit->rect().adjusted(2, 0, -2, 0);
    painter.fillRect(edit->rect(), edit->palette().brush(QPalette::Base));
    painter.setPen(edit->palette().color(edit->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
      edit->fontMetrics().elidedText(edit->text(), Qt::ElideMiddle, area.width()));
    // True ends the event here. Otherwise the edit would go on to paint its full text over the
    // shortened one.
    return true;
  }
};
} // namespace

//-----------------------------------------------------------------------------
// qTarnelFileNameItemDelegate

qTarnelFileNameItemDelegate::qTarnelFileNameItemDelegate(QObject* parent)
  : Superclass(parent)
{
}

void qTarnelFileNameItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
  const QModelIndex& index) const
{
  // A name the user typed is theirs: it is never renamed to keep proposed
  // names apart.
  model->setData(index, true, qTarnelSaveDataDialogPrivate::UserNamedRole);
  // The mark above has to be set before the text: writing the text fires itemChanged, and
  // onItemChanged() may then run makeProposedFileNamesUnique(), which would rename a name not yet
  // marked as the user's.
  this->Superclass::setModelData(editor, model, index);
}

// Returns a valid file name that ends in the given extension. A known extension is stripped before
// the new one is added, so "head.nii" with ".nrrd" gives "head.nrrd" and not "head.nii.nrrd",
// provided the IO manager knows ".nii" for the node. Without an IO manager or a scene the name
// comes back without this exchange, and a node ID that is not in the scene gives an empty name.
QString qTarnelFileNameItemDelegate::forceFileNameExtension(const QString& fileName, const QString& extension,
  vtkKSDLScene* scene, const QString& nodeID)
{
  QString name = qTarnelCoreIOManager::forceFileNameValidCharacters(fileName);
  qTarnelCoreIOManager* ioManager = coreIOManager();
  if (!ioManager)
  {
    qCritical() << Q_FUNC_INFO << "failed: Core IO manager not found.";
    return name;
  }
  // The extension's length is passed along because the extension is appended after the name has
  // been limited.
  name = ioManager->forceFileNameMaxLength(name, extension.length());
  if (!scene)
  {
    return name;
  }
  vtkObject* object = scene;
  // An empty ID stands for the scene row, whose name is judged by the extensions known for the
  // scene itself.
  if (!nodeID.isEmpty())
  {
    object = scene->GetNodeByID(nodeID.toUtf8().constData());
    if (!object)
    {
      qCritical() << Q_FUNC_INFO << " failed: node not found by ID " << nodeID;
      return QString();
    }
  }
  const QString baseName = ioManager->stripKnownExtension(name, object);
  // A bare extension is no file name: an emptied name stays empty, and is
  // reported as such when saving.
  return baseName.isEmpty() ? QString() : baseName + extension;
}

//-----------------------------------------------------------------------------
// qTarnelFileFormatItemDelegate

namespace
{
/// The look of a combo box showing \a text in \a rect.
QStyleOptionComboBox comboBoxOption(const QStyleOptionViewItem& option, const QString& text)
{
  QStyleOptionComboBox box;
  box.rect = option.rect;
  // The box is enabled here for all users of this function; paint() clears the flag again for a
  // disabled cell. Selection and focus are taken out so that a selected row does not draw its
  // fields as if they were being edited.
  box.state = option.state | QStyle::State_Enabled;
  box.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  box.palette = option.palette;
  box.fontMetrics = option.fontMetrics;
  box.direction = option.direction;
  box.currentText = text;
  box.frame = true;
  return box;
}

// The option may come without a widget; the application's style then stands in for the view's.
QStyle* styleOf(const QStyleOptionViewItem& option)
{
  return option.widget ? option.widget->style() : QApplication::style();
}

/// The browse button's place at the right of a folder cell.
QRect browseButtonRect(const QRect& cell)
{
  // A square button, one pixel in from the top and the bottom. For a cell at (0, 0), 200 wide and
  // 30 high, side is 28 and right() is 199, so the button covers x 171 to 198 and y 1 to 28. A
  // cell lower than 2 pixels gives an empty button instead of a negative size.
  const int side = qMax(0, cell.height() - 2);
  return QRect(cell.right() - side, cell.top() + 1, side, side);
}
} // namespace

qTarnelFileFormatItemDelegate::qTarnelFileFormatItemDelegate(QObject* parent)
  : Superclass(parent)
{
}

void qTarnelFileFormatItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
  const QModelIndex& index) const
{
  QStyle* style = styleOf(option);
  QStyleOptionComboBox box = comboBoxOption(option, index.data(Qt::DisplayRole).toString());
  if (!(index.flags() & Qt::ItemIsEnabled))
  {
    box.state &= ~QStyle::State_Enabled;
  }
  // This draws the frame and the arrow but not the current text; the text follows below, where it
  // can be shortened to fit.
  style->drawComplexControl(QStyle::CC_ComboBox, &box, painter, option.widget);
  // The frame is drawn with the whole cell. From here on box.rect is the inner field that holds
  // the text.
  box.rect = style->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, option.widget);
  painter->save();
  painter->setPen(box.palette.color((box.state & QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled,
    QPalette::ButtonText));
  // Two pixels stay free on either side, so the text is shortened to the field's width less 4.
  painter->drawText(box.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
    option.fontMetrics.elidedText(box.currentText, Qt::ElideRight, box.rect.width() - 4));
  painter->restore();
}

QSize qTarnelFileFormatItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  // As wide as a combo box of the row's formats.
  const QString text = index.data(Qt::DisplayRole).toString();
  const QStringList formats = index.data(qTarnelSaveDataDialogPrivate::FormatsRole).toStringList();
  // The cached sizes were measured with one font, so a change of font empties the cache.
  if (!(option.font == this->SizeHintsFont))
  {
    this->SizeHints.clear();
    this->SizeHintsFont = option.font;
  }
  // Rows with the same text and the same formats share one entry, so many nodes of one type are
  // measured once. The newline keeps the parts apart: "ab" with "c" and "a" with "bc" give
  // different keys.
  const QString key = text + QChar('\n') + formats.join(QChar('\n'));
  const auto known = this->SizeHints.constFind(key);
  if (known != this->SizeHints.constEnd())
  {
    return known.value();
  }
  int textWidth = option.fontMetrics.horizontalAdvance(text);
  for (const QString& format : formats)
  {
    textWidth = qMax(textWidth, option.fontMetrics.horizontalAdvance(format));
  }
  const QStyleOptionComboBox box = comboBoxOption(option, QString());
  // The 4 extra pixels are the two margins of 2 that paint() leaves beside the text.
  const QSize hint = styleOf(option)->sizeFromContents(QStyle::CT_ComboBox, &box,
    QSize(textWidth + 4, option.fontMetrics.height()), option.widget);
  this->SizeHints.insert(key, hint);
  return hint;
}

QWidget* qTarnelFileFormatItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
  const QModelIndex& index) const
{
  Q_UNUSED(option);
  QComboBox* formats = new QComboBox(parent);
  formats->setObjectName("FileFormatComboBox");
  const QStringList texts = index.data(qTarnelSaveDataDialogPrivate::FormatsRole).toStringList();
  const QStringList extensions = index.data(qTarnelSaveDataDialogPrivate::FormatExtensionsRole).toStringList();
  for (int i = 0; i < texts.size(); ++i)
  {
    // value(i) gives an empty text if there are fewer extensions than formats, where an index
    // operator would run past the end.
    formats->addItem(texts[i], extensions.value(i));
  }
  // A choice is the row's at once, as with a combo box of its own.
  connect(formats, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, formats](int current) {
    // An index of -1 means that nothing is chosen, and is not written to the row. For a real
    // choice commitData makes the view call setModelData() at once. It is a signal of a non-const
    // object while createEditor() is const, hence the cast.
    if (current >= 0)
    {
      emit const_cast<qTarnelFileFormatItemDelegate*>(this)->commitData(formats);
    }
  });
  return formats;
}

void qTarnelFileFormatItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
  QComboBox* formats = qobject_cast<QComboBox*>(editor);
  if (!formats)
  {
    return;
  }
  // Filling the box changes its current index. With signals on, that would commit the value
  // straight back into the model it was just read from.
  const bool blocked = formats->blockSignals(true);
  const QVariant current = index.data(qTarnelSaveDataDialogPrivate::FormatIndexRole);
  // A cell without the role counts as having no format. Without the isValid() test, toInt() would
  // give 0, the first format.
  const int currentIndex = current.isValid() ? current.toInt() : -1;
  if (currentIndex < 0)
  {
    // No format chosen: the box says why (a format only read, or none).
    formats->setCurrentIndex(-1);
    // A box that is not editable can show its own items and nothing else. An editable one with a
    // read-only line edit can show any text and still takes no typing.
    formats->setEditable(true);
    formats->lineEdit()->setReadOnly(true);
    formats->setEditText(index.data(Qt::DisplayRole).toString());
  }
  else
  {
    formats->setEditable(false);
    formats->setCurrentIndex(currentIndex);
  }
  formats->blockSignals(blocked);
}

void qTarnelFileFormatItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
  const QModelIndex& index) const
{
  QComboBox* formats = qobject_cast<QComboBox*>(editor);
  // Without a choice, or with the choice the row already has, nothing is written, so opening and
  // closing the box leaves the model untouched.
  if (!formats || formats->currentIndex() < 0 ||
      index.data(qTarnelSaveDataDialogPrivate::FormatIndexRole).toInt() == formats->currentIndex())
  {
    return;
  }
  // Just the index is written. onItemChanged() finds that the cell's text still names the former
  // format and completes the change: text, file name, check box and options.
  model->setData(index, formats->currentIndex(), qTarnelSaveDataDialogPrivate::FormatIndexRole);
}

void qTarnelFieldItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
  const QModelIndex& index) const
{
  Q_UNUSED(index);
  // The editor fills the cell's whole rectangle, as the drawn fields do.
  editor->setGeometry(option.rect);
}

//-----------------------------------------------------------------------------
// qTarnelDirectoryItemDelegate

qTarnelDirectoryItemDelegate::qTarnelDirectoryItemDelegate(QObject* parent)
  : Superclass(parent)
{
}

void qTarnelDirectoryItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
  const QModelIndex& index) const
{
  // The folder field as the editor shows it while not being edited: the
  // path shortened in its middle ("/home/user/…/study/session"), so that
  // both its start and the folder's own name stay readable however narrow
  // the column; the cell's tool tip holds the whole path.
  QStyle* style = styleOf(option);
  const QRect button = browseButtonRect(option.rect);
  QStyleOptionFrame frame;
  // The frame ends where the button begins. For the cell of 200 by 30 used above, the button is 28
  // wide and the frame covers x 0 to 170, next to the button at 171.
  frame.rect = option.rect.adjusted(0, 1, -button.width() - 1, -1);
  frame.state = option.state | QStyle::State_Sunken;
  frame.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  frame.palette = option.palette;
  frame.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, option.widget);
  frame.midLineWidth = 0;
  painter->save();
  style->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, painter, option.widget);
  const QRect text = frame.rect.adjusted(frame.lineWidth + 2, 0, -frame.lineWidth - 2, 0);
  painter->setPen(
    option.palette.color((index.flags() & Qt::ItemIsEnabled) ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
    option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, text.width()));
  // The button here is a picture. A press on it is a press on the cell, which opens the real field
  // through the pressed handler in init().
  QStyleOptionToolButton tool;
  tool.rect = button;
  tool.state = QStyle::State_Enabled | QStyle::State_Raised;
  tool.palette = option.palette;
  tool.subControls = QStyle::SC_ToolButton;
  tool.toolButtonStyle = Qt::ToolButtonIconOnly;
  tool.icon = style->standardIcon(QStyle::SP_DirOpenIcon, nullptr, option.widget);
  const int iconSide = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, option.widget);
  tool.iconSize = QSize(iconSide, iconSide);
  style->drawComplexControl(QStyle::CC_ToolButton, &tool, painter, option.widget);
  painter->restore();
}

QSize qTarnelDirectoryItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  // The size does not depend on the row; updateSize() relies on this when it asks for row 0 alone.
  Q_UNUSED(index);
  // Room for 24 characters of a path and the browse button, as the editor.
  const QStyleOptionComboBox box = comboBoxOption(option, QString());
  const QSize field = styleOf(option)->sizeFromContents(QStyle::CT_ComboBox, &box,
    QSize(option.fontMetrics.horizontalAdvance(QLatin1Char('x')) * 24, option.fontMetrics.height()), option.widget);
  // The browse button is taken as a square as high as the field, so the field's height is added to
  // the width once.
  return QSize(field.width() + field.height(), field.height());
}

QWidget* qTarnelDirectoryItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
  const QModelIndex& index) const
{
  Q_UNUSED(option);
  Q_UNUSED(index);
  ctkPathLineEdit* directoryEdit = new ctkPathLineEdit(parent);
  directoryEdit->setFilters(ctkPathLineEdit::Dirs);
  directoryEdit->setLabel(tr("Output folder"));
  directoryEdit->setShowHistoryButton(false);
  directoryEdit->setMinimumContentsLength(24);
  // The cell below the editor is painted with a field of its own; a filled background keeps it
  // from showing through the gaps of this one.
  directoryEdit->setAutoFillBackground(true);
  // If the path edit holds no line edit, the editor still works and shows its path unshortened.
  if (QLineEdit* edit = directoryEdit->findChild<QLineEdit*>())
  {
    new ElidedPathPainter(edit);
  }
  // A folder typed or chosen is the row's at once, as with a field of its
  // own.
  connect(directoryEdit, &ctkPathLineEdit::currentPathChanged, this,
    [this, directoryEdit]() { emit const_cast<qTarnelDirectoryItemDelegate*>(this)->commitData(directoryEdit); });
  return directoryEdit;
}

void qTarnelDirectoryItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
  ctkPathLineEdit* directoryEdit = qobject_cast<ctkPathLineEdit*>(editor);
  if (!directoryEdit)
  {
    return;
  }
  const QString path = index.data(Qt::DisplayRole).toString();
  // The view calls this again after a commit, while the user may still be typing. Setting an equal
  // path would then disturb the text and cursor for nothing.
  if (directoryEdit->currentPath() != path)
  {
    // Blocked because currentPathChanged would otherwise commit the path back into the row it came
    // from.
    const bool blocked = directoryEdit->blockSignals(true);
    directoryEdit->setCurrentPath(path);
    directoryEdit->blockSignals(blocked);
  }
  directoryEdit->setToolTip(path);
  if (QLineEdit* edit = directoryEdit->findChild<QLineEdit*>())
  {
    edit->setToolTip(path);
  }
}

void qTarnelDirectoryItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
  const QModelIndex& index) const
{
  ctkPathLineEdit* directoryEdit = qobject_cast<ctkPathLineEdit*>(editor);
  // An unchanged folder is not written, so it does not start another uniqueness pass in
  // onItemChanged().
  if (!directoryEdit || directoryEdit->currentPath() == index.data(Qt::DisplayRole).toString())
  {
    return;
  }
  // This write fires itemChanged. onItemChanged() then renews the tool tip and renames proposed
  // files that clash in the new folder.
  model->setData(index, directoryEdit->currentPath(), Qt::EditRole);
}

//-----------------------------------------------------------------------------
// qTarnelSaveDataDialogPrivate: the table

qTarnelSaveDataDialogPrivate::qTarnelSaveDataDialogPrivate(qTarnelSaveDataDialog& object)
  : QDialog(nullptr)
  , q_ptr(&object)
{
}

qTarnelSaveDataDialogPrivate::~qTarnelSaveDataDialogPrivate() = default;

void qTarnelSaveDataDialogPrivate::init()
{
  // setupUi() gives the dialog the object name of its form, so a name set earlier is kept aside
  // and put back.
  const QString name = this->objectName();
  this->setupUi(this);
  if (!name.isEmpty())
  {
    this->setObjectName(name);
  }

  this->ErrorLabel->setVisible(false);
  // Ignore stands for "not answered yet". Apart from it, YesToAll and NoToAll are the values
  // stored here; see confirmOverwrite().
  this->ConfirmOverwriteAnswer = QMessageBox::Ignore;
  this->Cancelled = false;
  this->WarningIcon = QIcon(this->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  this->ErrorIcon = QIcon(this->style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16));

  this->FileNameDelegate = new qTarnelFileNameItemDelegate(this);
  this->FileWidget->setItemDelegateForColumn(FileNameColumn, this->FileNameDelegate);
  // The format and folder of a row are items drawn as their fields, with a
  // field made only while one is edited: a widget per row would make a
  // dialog of thousands of nodes take seconds to open.
  this->FileFormatDelegate = new qTarnelFileFormatItemDelegate(this);
  this->FileWidget->setItemDelegateForColumn(FileFormatColumn, this->FileFormatDelegate);
  this->DirectoryDelegate = new qTarnelDirectoryItemDelegate(this);
  this->FileWidget->setItemDelegateForColumn(FileDirectoryColumn, this->DirectoryDelegate);
  // A press on a format or folder opens its field, as on a field of its own.
  connect(this->FileWidget, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
    if ((index.column() == FileFormatColumn || index.column() == FileDirectoryColumn) &&
        (index.flags() & Qt::ItemIsEditable))
    {
      this->FileWidget->edit(index);
      // The formats are listed at once, as a combo box of the row's own
      // would list them.
      if (QComboBox* formats = qobject_cast<QComboBox*>(this->FileWidget->indexWidget(index)))
      {
        // Reached in the format column alone: the editor of a folder cell is no combo box, and the
        // cast gives null there.
        formats->showPopup();
      }
    }
  });
  this->FileWidget->setStyleSheet("QAbstractItemView::indicator:unchecked {\n"
                                  "   background-color: palette(alternate-base);\n"
                                  "}\n"
                                  "QCheckBox::indicator:unchecked {\n"
                                  "   background-color: palette(alternate-base);\n"
                                  "};");

  this->FileWidget->verticalHeader()->setVisible(false);
  // The header's check box stands over the name column because the name items carry the check
  // states of the rows.
  qTarnelIODialogUtils::installCheckableHeader(this->FileWidget, FileNameColumn);

  connect(this->DirectoryButton, SIGNAL(directorySelected(QString)), this, SLOT(setDirectory(QString)));
  connect(this->SelectSceneDataButton, SIGNAL(clicked()), this, SLOT(selectModifiedSceneData()));
  connect(this->SelectDataButton, SIGNAL(clicked()), this, SLOT(selectModifiedData()));
  connect(this->DataBundleButton, SIGNAL(clicked()), this, SLOT(saveSceneAsDataBundle()));
  connect(this->ShowMoreCheckBox, SIGNAL(toggled(bool)), this, SLOT(showMoreColumns(bool)));
  connect(this->FileWidget, SIGNAL(itemChanged(QTableWidgetItem*)), this, SLOT(onItemChanged(QTableWidgetItem*)));
  // The options widgets follow the rows in view: scrolled, resized, shown,
  // rows hidden or shown, rows sorted.
  this->FileWidget->viewport()->installEventFilter(this);
  connect(this->FileWidget->verticalScrollBar(), &QScrollBar::valueChanged, this,
    [this]() { this->updateOptionsWidgets(); });
  connect(this->FileWidget->model(), &QAbstractItemModel::layoutChanged, this,
    [this]() { this->updateOptionsWidgets(); });
  // The keyboard reaches a row's options as its other cells: the options
  // cell made current by the keys gives its widget the focus.
  connect(this->FileWidget, &QTableWidget::currentCellChanged, this,
    [this](int row, int column) { this->focusOptions(row, column); });

  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QSettings* settings = app ? app->userSettings() : nullptr;
  if (settings && !settings->contains("ioManager/SaveDataDialogShowOptions"))
  {
    settings->setValue("ioManager/SaveDataDialogShowOptions", false);
  }
  this->ShowMoreCheckBox->setChecked(
    settings ? settings->value("ioManager/SaveDataDialogShowOptions").toBool() : false);
  // Called outright because setChecked() emits toggled only when the state changes. A box that was
  // unchecked and stays so would otherwise leave the extra columns in view.
  this->showMoreColumns(this->ShowMoreCheckBox->isChecked());
  // From here on item changes count as the user's, except while a method sets the flag again for
  // its own changes.
  this->Populating = false;
}

void qTarnelSaveDataDialogPrivate::setKSDLScene(vtkKSDLScene* scene)
{
  // The scene has to be known before the table is filled, in the dialog and in the delegate alike.
  // A null scene leaves an empty table.
  this->KSDLScene = scene;
  this->FileNameDelegate->KSDLScene = scene;
  this->populateItems();
}

vtkKSDLScene* qTarnelSaveDataDialogPrivate::ksdlScene() const
{
  return this->KSDLScene;
}

void qTarnelSaveDataDialogPrivate::populateItems()
{
  this->FileWidget->setRowCount(0);
  // The options widgets went with the removed rows, so their list starts empty as well.
  this->OptionsCells.clear();
  this->ErrorLabel->setVisible(false);
  if (!this->KSDLScene)
  {
    return;
  }
  this->Populating = true;
  // The scene's folder is proposed; when it has none (or it is gone), the
  // user's documents folder, never the folder the program was started in.
  // The scene keeps its own until it is saved.
  QString rootDirectory = fromUtf8(this->KSDLScene->GetRootDirectory());
  if (rootDirectory.isEmpty() || QDir::isRelativePath(rootDirectory) || !QFileInfo(rootDirectory).isDir() ||
      isProtectedFolder(rootDirectory))
  {
    rootDirectory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder may be unknown or not yet made; the home folder is the last resort.
    if (!QFileInfo(rootDirectory).isDir())
    {
      rootDirectory = QDir::homePath();
    }
  }
  // With sorting on, filling a cell could move the row, and the number in "row" would then mean
  // another node.
  this->FileWidget->setSortingEnabled(false);
  this->DirectoryButton->setDirectory(rootDirectory);

  // Has to be matched by the resume call below. In between, the header's box is not recomputed for
  // the rows added.
  this->holdHeaderCheckUpdates();
  this->populateScene();
  std::vector<vtkKSDLNode*> nodes;
  this->KSDLScene->GetNodesByClass("vtkKSDLStorableNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    this->populateNode(node);
  }
  // This has to wait until the rows are in place, since a name may clash with that of a row
  // further down.
  this->makeProposedFileNamesUnique();
  // Format 0 is the scene file that names separate data files. With another format the scene file
  // carries the data itself, so the node rows are hidden and not written one by one.
  this->enableNodes(this->formatIndex(this->findSceneRow()) == 0);
  this->resumeHeaderCheckUpdates();
  // enableNodes() leaves the options widgets alone while Populating is set, so they are made here
  // in one pass. A dialog that is not visible yet gets none now; the Show event of the viewport
  // makes them later.
  this->updateOptionsWidgets();
  this->Populating = false;
  this->updateSize();
}

void qTarnelSaveDataDialogPrivate::populateScene()
{
  qTarnelCoreIOManager* ioManager = coreIOManager();
  const int row = this->FileWidget->rowCount();
  this->FileWidget->insertRow(row);

  const QDir rootDirectory(this->DirectoryButton->directory());
  QFileInfo sceneFileInfo;
  const QString url = fromUtf8(this->KSDLScene->GetURL());
  if (!url.isEmpty())
  {
    // An absolute URL overrides the folder given first, so a scene read from elsewhere keeps its
    // own place; a relative one is taken from the proposed folder.
    sceneFileInfo = QFileInfo(rootDirectory, url);
  }
  else
  {
    sceneFileInfo = QFileInfo(rootDirectory, QDate::currentDate().toString("yyyy-MM-dd") + "-Scene.ksdl");
  }
  if (isProtectedFolder(sceneFileInfo.absolutePath()))
  {
    // A scene read from a system folder is proposed in the folder above.
    sceneFileInfo = QFileInfo(rootDirectory, sceneFileInfo.fileName());
  }
  const bool modified = this->KSDLScene->GetModifiedSinceRead();

  QTableWidgetItem* nameItem = new QTableWidgetItem;
  nameItem->setFlags(nameItem->flags() & ~Qt::ItemIsEditable & ~Qt::ItemIsEnabled);
  this->FileWidget->setItem(row, NodeNameColumn, nameItem);
  QTableWidgetItem* typeItem = new QTableWidgetItem;
  typeItem->setData(Qt::UserRole, QString(SceneMarker));
  typeItem->setFlags(typeItem->flags() & ~Qt::ItemIsEditable & ~Qt::ItemIsEnabled);
  this->FileWidget->setItem(row, NodeTypeColumn, typeItem);
  QTableWidgetItem* statusItem = new QTableWidgetItem(modified ? tr("Modified") : tr("Not Modified"));
  statusItem->setFlags(statusItem->flags() & ~Qt::ItemIsEditable & ~Qt::ItemIsEnabled);
  this->FileWidget->setItem(row, NodeStatusColumn, statusItem);
  this->optionsItem(row);

  const QStringList sceneFormats = ioManager ? ioManager->fileWriterExtensions(this->KSDLScene) : QStringList();
  QStringList extensions;
  for (const QString& format : sceneFormats)
  {
    extensions << QString::fromUtf8(
      vtkDataFileFormatHelper::GetFileExtensionFromFormatString(format.toUtf8().constData()).c_str());
  }
  const QString currentExtension =
    ioManager ? ioManager->extractKnownExtension(sceneFileInfo.fileName(), this->KSDLScene) : QString();
  // If several formats share the extension the last of them is taken. If none has it the index is
  // -1, and value(-1) below gives an empty text.
  const int currentIndex = extensions.lastIndexOf(currentExtension);
  QTableWidgetItem* formatItem = new QTableWidgetItem(sceneFormats.value(currentIndex));
  formatItem->setData(FormatsRole, sceneFormats);
  formatItem->setData(FormatExtensionsRole, extensions);
  formatItem->setData(FormatIndexRole, currentIndex);
  this->FileWidget->setItem(row, FileFormatColumn, formatItem);

  QTableWidgetItem* fileItem = this->createFileNameItem(sceneFileInfo, currentExtension, QString());
  this->FileWidget->setItem(row, FileNameColumn, fileItem);
  this->FileWidget->setItem(row, FileDirectoryColumn, this->createFileDirectoryItem(sceneFileInfo));
  fileItem->setFlags(fileItem->flags() | Qt::ItemIsUserCheckable);
  fileItem->setCheckState(modified ? Qt::Checked : Qt::Unchecked);
  // While the table is being filled this just records the row's format in its options cell; the
  // widget is made later.
  this->updateOptionsWidget(row);

  if (ioManager)
  {
    // The format that saveScene() stored after an earlier success. If the row has it already,
    // setFormatIndex() returns at once and the check state set above stands.
    const int defaultIndex =
      this->findFormatText(row, ioManager->defaultSceneFileType(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (defaultIndex >= 0)
    {
      // The row follows as for the user's choice: the name gets the
      // format's extension and the row is checked.
      this->setFormatIndex(row, defaultIndex);
    }
  }
}

void qTarnelSaveDataDialogPrivate::populateNode(vtkKSDLNode* node)
{
  vtkKSDLStorableNode* storableNode = vtkKSDLStorableNode::SafeDownCast(node);
  // A scene view is data the user made (its screenshot and, written with
  // it, the view states it restores); it is hidden from editors only to keep
  // it out of the data tree, so it is listed all the same.
  const bool sceneView = storableNode && storableNode->IsA("vtkKSDLSceneViewNode");
  if (!storableNode || (storableNode->GetHideFromEditors() && !sceneView) || !storableNode->GetSaveWithScene())
  {
    return;
  }
  if (sceneView && storableNode->GetHideFromEditors())
  {
    // Not offered when there is nothing to write (no screenshot).
    vtkSmartPointer<vtkKSDLStorageNode> storage = storableNode->GetStorageNode();
    if (!storage)
    {
      // Take() adopts the reference that the create call hands over; a plain assignment would add
      // a second one and leak the object. The storage node serves for this question and is
      // released on return.
      storage = vtkSmartPointer<vtkKSDLStorageNode>::Take(storableNode->CreateDefaultStorageNode());
    }
    if (!storage || !storage->CanWriteFromReferenceNode(storableNode))
    {
      return;
    }
  }
  bool renamed = false;
  QFileInfo fileInfo = this->nodeFileInfo(storableNode, &renamed);
  // An empty path means that no file name could be made for the node.
  if (fileInfo.filePath().isEmpty())
  {
    return;
  }
  qTarnelCoreIOManager* ioManager = coreIOManager();
  // "NoFile" means that no writer takes the node, so there is nothing to offer.
  if (!ioManager || ioManager->fileWriterFileType(storableNode, QString()) == "NoFile")
  {
    return;
  }
  // A node that has no storage node yet gets it when it is saved: its data
  // has never been written.
  const bool modified = storableNode->GetModifiedSinceRead() || renamed || !storableNode->GetStorageNode();
  // Data to be written is not proposed in a folder the user cannot or should
  // not write (a system data folder a volume was read from): the scene's.
  bool movedFromProtectedFolder = false;
  // A file that already lies in the proposed folder is left out by the second test: moving it
  // would change nothing, but would cost the row its mark as the node's own file below.
  if (modified && isProtectedFolder(fileInfo.absolutePath()) &&
      QDir::cleanPath(fileInfo.absolutePath()) != QDir::cleanPath(this->DirectoryButton->directory()))
  {
    fileInfo = QFileInfo(QDir(this->DirectoryButton->directory()), fileInfo.fileName());
    movedFromProtectedFolder = true;
  }

  const int row = this->FileWidget->rowCount();
  this->FileWidget->insertRow(row);
  this->FileWidget->setItem(row, NodeNameColumn, this->createNodeNameItem(storableNode));
  this->FileWidget->setItem(row, NodeTypeColumn, this->createNodeTypeItem(storableNode));
  this->FileWidget->setItem(row, NodeStatusColumn, this->createNodeStatusItem(storableNode, modified));
  this->optionsItem(row);
  // This must come before the name and folder cells, because it may replace the extension in
  // fileInfo.
  QTableWidgetItem* formats = this->createFileFormatsItem(storableNode, fileInfo, modified);
  this->FileWidget->setItem(row, FileFormatColumn, formats);
  QTableWidgetItem* fileItem = this->createFileNameItem(fileInfo,
    formats->data(FormatIndexRole).toInt() >= 0 ? formatExtension(formats->text()) : QString(),
    fromUtf8(node->GetID()));
  vtkKSDLStorageNode* storageNode = storableNode->GetStorageNode();
  const char* storedFile = storageNode ? storageNode->GetFileName() : nullptr;
  // Marks the name as the node's own stored file, which makeProposedFileNamesUnique() leaves as it
  // is. There is no mark after a rename, after a move out of a protected folder, or when the shown
  // name differs from the stored one, for example by a new extension.
  fileItem->setData(OwnFileRole, storedFile && *storedFile && !renamed && !movedFromProtectedFolder &&
                                   QFileInfo(fromUtf8(storedFile)).fileName() == fileItem->text());
  this->FileWidget->setItem(row, FileNameColumn, fileItem);
  this->FileWidget->setItem(row, FileDirectoryColumn, this->createFileDirectoryItem(fileInfo));
  fileItem->setCheckState(modified ? Qt::Checked : Qt::Unchecked);
}

// Maps the absolute path of a data file to the IDs of the nodes whose storage nodes name it. It
// covers the storable nodes of the whole scene, listed in the table or not. nodesOfFile() reads
// the map as it is, so makeProposedFileNamesUnique() and save() rebuild it before they look for
// clashes.
void qTarnelSaveDataDialogPrivate::updateDataFilesOfNodes()
{
  this->NodeIDsOfDataFiles.clear();
  if (!this->KSDLScene)
  {
    return;
  }
  std::vector<vtkKSDLNode*> nodes;
  this->KSDLScene->GetNodesByClass("vtkKSDLStorableNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLStorableNode* storable = vtkKSDLStorableNode::SafeDownCast(node);
    vtkKSDLStorageNode* storageNode = storable ? storable->GetStorageNode() : nullptr;
    // A node without storage has no file yet, and one without an ID could not be found again.
    if (!storageNode || !node->GetID())
    {
      continue;
    }
    QStringList files;
    if (storageNode->GetFileName())
    {
      files << fromUtf8(storageNode->GetFileName());
    }
    for (int i = 0; i < storageNode->GetNumberOfFileNames(); ++i)
    {
      files << fromUtf8(storageNode->GetNthFileName(i));
    }
    for (const QString& file : files)
    {
      if (file.isEmpty())
      {
        continue;
      }
      // Stored names may be relative to the scene's root folder. They are made absolute so that
      // two spellings of one file share a key.
      const QString absolute =
        QFileInfo(QString::fromStdString(this->KSDLScene->GetAbsolutePathFromRoot(file.toUtf8().constData())))
          .absoluteFilePath();
      QStringList& ids = this->NodeIDsOfDataFiles[absolute];
      // The main file name may turn up again among the numbered ones; the node is still noted once
      // per file.
      if (!ids.contains(fromUtf8(node->GetID())))
      {
        ids << fromUtf8(node->GetID());
      }
    }
  }
}

// Returns texts such as "head" (Volume) for the nodes other than the given one whose data the file
// holds. ownFile tells whether the given node is among its users as well. With a null node, as for
// the scene, all users of the file count as others.
QStringList qTarnelSaveDataDialogPrivate::nodesOfFile(const QString& fileName, vtkKSDLNode* node, bool* ownFile) const
{
  if (ownFile)
  {
    *ownFile = false;
  }
  QStringList names;
  for (const QString& id : this->NodeIDsOfDataFiles.value(QFileInfo(fileName).absoluteFilePath()))
  {
    vtkKSDLNode* candidate = this->getNodeByID(id.toUtf8().constData());
    // The map holds IDs, not pointers, so a node removed since the map was built is simply passed
    // over.
    if (!candidate)
    {
      continue;
    }
    if (candidate == node)
    {
      if (ownFile)
      {
        *ownFile = true;
      }
      continue;
    }
    names << QString("\"%1\" (%2)").arg(fromUtf8(candidate->GetName()), fromUtf8(candidate->GetNodeTagName()));
  }
  return names;
}

// Works in two passes: the first collects the names that must stay, the second gives each clashing
// proposal the first free number. With two new nodes called "scan" in one folder, the upper row
// keeps scan.nrrd and the lower becomes scan_1.nrrd, or scan_2.nrrd if scan_1.nrrd is taken. Names
// in the table and files of nodes not listed both count.
void qTarnelSaveDataDialogPrivate::makeProposedFileNamesUnique()
{
  const bool wasPopulating = this->Populating;
  this->Populating = true;
  this->updateDataFilesOfNodes();
  // The names that stay: the scene file, the nodes' own data files, the
  // names the user typed, and the data files of nodes that are not listed.
  QSet<QString> taken;
  QList<int> proposed;
  // Names are compared in lower case because "Scan.nrrd" and "scan.nrrd" are one file on a file
  // system that ignores case.
  auto key = [](const QFileInfo& file) { return file.absoluteFilePath().toLower(); };
  for (int row = 0; row < this->FileWidget->rowCount(); ++row)
  {
    QTableWidgetItem* fileItem = this->FileWidget->item(row, FileNameColumn);
    if (!fileItem || fileItem->text().isEmpty())
    {
      continue;
    }
    if (this->type(row) == SceneMarker || fileItem->data(OwnFileRole).toBool() ||
        fileItem->data(UserNamedRole).toBool())
    {
      taken.insert(key(this->file(row)));
    }
    else
    {
      proposed << row;
    }
  }
  for (int row : proposed)
  {
    QTableWidgetItem* fileItem = this->FileWidget->item(row, FileNameColumn);
    vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(this->object(row));
    QFileInfo file = this->file(row);
    // nodesOfFile() leaves the node itself out, so a name that is the node's own stored file is no
    // clash here.
    const bool othersData = !this->nodesOfFile(file.absoluteFilePath(), node).isEmpty();
    if (taken.contains(key(file)) || othersData)
    {
      qTarnelCoreIOManager* ioManager = coreIOManager();
      const QString extension = fileItem->data(FileExtensionRole).toString();
      const QString name = fileItem->text();
      QString base = ioManager && node ? ioManager->stripKnownExtension(name, node) : name;
      // The IO manager found no extension to strip, or could not be asked. The one recorded for
      // the row is then cut off by its length, so that the number goes before it and not after.
      if (base == name && !extension.isEmpty() && name.endsWith(extension, Qt::CaseInsensitive))
      {
        base = name.left(name.size() - extension.size());
      }
      // The suffix is whatever follows the base, spelled as it was. "scan.nii.gz" with the base
      // "scan" leaves ".nii.gz", and the first candidate is "scan_1.nii.gz".
      const QString suffix = name.mid(base.size());
      for (int n = 1; n < 10000; ++n)
      {
        const QFileInfo candidate(file.dir(), QString("%1_%2%3").arg(base).arg(n).arg(suffix));
        if (!taken.contains(key(candidate)) && this->nodesOfFile(candidate.absoluteFilePath(), node).isEmpty())
        {
          fileItem->setText(candidate.fileName());
          file = candidate;
          break;
        }
      }
    }
    // The final name of this row is taken for the rows that follow, whether it was changed or not.
    taken.insert(key(file));
  }
  this->Populating = wasPopulating;
}

// Proposes the file of a node. A stored file whose name fits the node's is kept; if the node has
// been renamed, the new name goes into the old folder, so a node stored as /data/a.nrrd and now
// called "b" gives /data/b.nrrd and sets renamed. A node without a file gets its name and default
// extension in the dialog's folder. An empty result means that no file can be proposed.
QFileInfo qTarnelSaveDataDialogPrivate::nodeFileInfo(vtkKSDLStorableNode* node, bool* renamed)
{
  if (renamed)
  {
    *renamed = false;
  }
  const QString nodeName = fromUtf8(node->GetName());
  const QString safeName = qTarnelCoreIOManager::forceFileNameValidCharacters(nodeName);
  vtkSmartPointer<vtkKSDLStorageNode> storageNode = node->GetStorageNode();
  if (!storageNode)
  {
    // The storage node the node gets when it is saved, asked for its default
    // extension only.
    storageNode = vtkSmartPointer<vtkKSDLStorageNode>::Take(node->CreateDefaultStorageNode());
    if (!storageNode)
    {
      return QFileInfo();
    }
  }
  QString fileName = fromUtf8(storageNode->GetFileName());
  // If no character of the node's name may stand in a file name, the stored name is kept; a rename
  // would leave a bare extension.
  if (!fileName.isEmpty() && !nodeName.isEmpty() && !safeName.isEmpty() &&
      QString::fromStdString(storageNode->GetFileNameWithoutExtension()) != safeName)
  {
    const QString extension = QString::fromStdString(storageNode->GetSupportedFileExtension());
    fileName = QFileInfo(fileName).dir().filePath(safeName + extension);
    if (renamed)
    {
      *renamed = true;
    }
  }
  if (fileName.isEmpty() && !this->DirectoryButton->directory().isEmpty())
  {
    // A name with no character a file name may hold (only CJK letters, only
    // punctuation) or no name at all still needs a file, or the node would
    // not be listed and would be missing from the saved scene: the node's
    // identifier names it then, as in scene bundles. The proposed names are
    // kept apart afterwards like any other.
    const QString fileBaseName =
      safeName.isEmpty() ? qTarnelCoreIOManager::forceFileNameValidCharacters(fromUtf8(node->GetID())) : safeName;
    const QString defaultExtension = fromUtf8(storageNode->GetDefaultWriteFileExtension());
    // The storage node gives its default extension without the dot.
    const QString extension = defaultExtension.isEmpty() ? QString() : "." + defaultExtension;
    if (!fileBaseName.isEmpty())
    {
      fileName = QDir(this->DirectoryButton->directory()).absoluteFilePath(fileBaseName + extension);
    }
  }
  if (fileName.isEmpty())
  {
    return QFileInfo();
  }
  if (vtkKSDLScene::IsFilePathRelative(fileName.toUtf8().constData()))
  {
    // A relative stored name is looked for in the dialog's folder, not in the program's working
    // folder.
    return QFileInfo(QDir(this->DirectoryButton->directory()), fileName);
  }
  return QFileInfo(fileName);
}

QTableWidgetItem* qTarnelSaveDataDialogPrivate::createFileNameItem(const QFileInfo& fileInfo, const QString& extension,
  const QString& nodeID)
{
  QTableWidgetItem* item = new QTableWidgetItem(
    qTarnelFileNameItemDelegate::forceFileNameExtension(fileInfo.fileName(), extension, this->KSDLScene, nodeID));
  if (!extension.isEmpty())
  {
    item->setData(FileExtensionRole, extension);
  }
  // Empty for the scene row. onItemChanged() and formatChanged() use it to find the object whose
  // extensions apply to the name.
  item->setData(NodeIDRole, nodeID);
  return item;
}

QTableWidgetItem* qTarnelSaveDataDialogPrivate::createFileDirectoryItem(const QFileInfo& fileInfo)
{
  QTableWidgetItem* item = new QTableWidgetItem(fileInfo.absolutePath());
  item->setToolTip(fileInfo.absolutePath());
  return item;
}

// Builds the format cell from the formats the node can be written in, and chooses the one that
// fits the file name. fileInfo is passed by reference and changes when the node has to fall back
// to its default format, so the caller must build the name cell afterwards.
QTableWidgetItem* qTarnelSaveDataDialogPrivate::createFileFormatsItem(vtkKSDLStorableNode* node, QFileInfo& fileInfo,
  bool modified)
{
  qTarnelCoreIOManager* ioManager = coreIOManager();
  QStringList texts;
  QStringList extensions;
  vtkSmartPointer<vtkKSDLStorageNode> storageNode = node->GetStorageNode();
  if (!storageNode)
  {
    storageNode = vtkSmartPointer<vtkKSDLStorageNode>::Take(node->CreateDefaultStorageNode());
  }
  // A lone dot matches no real extension. An empty text would select a format whose extension is
  // empty.
  QString currentExtension = ".";
  if (storageNode && !fileInfo.fileName().isEmpty())
  {
    const QString extension = QString::fromStdString(
      storageNode->GetSupportedFileExtension(fileInfo.fileName().toUtf8().constData(), false, true));
    currentExtension = extension.isEmpty() ? QString(".") : extension;
  }
  int currentIndex = -1;
  for (const QString& format : ioManager ? ioManager->fileWriterExtensions(node) : QStringList())
  {
    const QString extension =
      QString::fromUtf8(vtkDataFileFormatHelper::GetFileExtensionFromFormatString(format.toUtf8().constData()).c_str());
    texts << format;
    extensions << extension;
    // If several formats share the extension, the first stays chosen.
    if (currentIndex < 0 && extension == currentExtension)
    {
      currentIndex = texts.size() - 1;
    }
  }
  // An unmodified node read from a format that is not written (MGH) keeps
  // its file: the row is not saved, and the scene goes on naming that file.
  QString readFormat;
  if (currentIndex < 0 && !modified && storageNode && !fileInfo.fileName().isEmpty())
  {
    const std::string readExtension =
      storageNode->GetSupportedFileExtension(fileInfo.fileName().toUtf8().constData(), true, false);
    vtkStringArray* readTypes = storageNode->GetSupportedReadFileTypes();
    for (vtkIdType i = 0; readTypes && i < readTypes->GetNumberOfValues() && readFormat.isEmpty(); ++i)
    {
      const std::string type = readTypes->GetValue(i);
      if (!readExtension.empty() &&
          vtkDataFileFormatHelper::GetFileExtensionFromFormatString(type.c_str()) == readExtension)
      {
        readFormat = QString::fromStdString(type);
      }
    }
  }
  const QString defaultExtension = storageNode ? fromUtf8(storageNode->GetDefaultWriteFileExtension()) : QString();
  // A file whose extension cannot be written takes the node's default format, and its name
  // follows: "brain.mgh" with the default "nrrd" becomes "brain.nrrd". This is skipped when a read
  // format was found above, because that row keeps its file.
  if (currentIndex < 0 && readFormat.isEmpty() && !defaultExtension.isEmpty())
  {
    currentIndex = extensions.indexOf("." + defaultExtension);
    if (currentIndex >= 0)
    {
      const QString name = fileInfo.fileName();
      const int lastDot = name.lastIndexOf('.');
      // A dot in first place belongs to the name and starts no extension, so ".atlas" is kept
      // whole.
      const QString base = lastDot > 0 ? name.left(lastDot) : name;
      fileInfo = QFileInfo(fileInfo.dir(), base + extensions[currentIndex]);
    }
  }
  // Without a format the cell says why: the format the file was read in, or
  // that one is to be chosen.
  QTableWidgetItem* formats = new QTableWidgetItem(
    currentIndex >= 0 ? texts[currentIndex] : (readFormat.isEmpty() ? tr("Select a format") : readFormat));
  formats->setData(FormatsRole, texts);
  formats->setData(FormatExtensionsRole, extensions);
  formats->setData(FormatIndexRole, currentIndex);
  return formats;
}

QTableWidgetItem* qTarnelSaveDataDialogPrivate::createNodeNameItem(vtkKSDLStorableNode* node)
{
  QTableWidgetItem* item = new QTableWidgetItem(fromUtf8(node->GetName()));
  vtkKSDLStorageNode* storageNode = node->GetStorageNode();
  // object() takes the node's ID from this tool tip, as the text before the first space. The ID
  // must stay first and the space must follow it, even when there is no storage node.
  item->setToolTip(fromUtf8(node->GetID()) + " " + (storageNode ? fromUtf8(storageNode->GetID()) : QString()));
  item->setFlags(item->flags() & ~Qt::ItemIsEditable & ~Qt::ItemIsEnabled);
  return item;
}

QTableWidgetItem* qTarnelSaveDataDialogPrivate::createNodeTypeItem(vtkKSDLStorableNode* node)
{
  QTableWidgetItem* item = new QTableWidgetItem(fromUtf8(node->GetNodeTagName()));
  item->setFlags(item->flags() & ~Qt::ItemIsEditable & ~Qt::ItemIsEnabled);
  return item;
}

QTableWidgetItem* qTarnelSaveDataDialogPrivate::createNodeStatusItem(vtkKSDLStorableNode* node, bool modified)
{
  Q_UNUSED(node);
  // The select buttons find modified rows by comparing this text with tr("Modified"), so the
  // wording has to stay the same in those places.
  QTableWidgetItem* item = new QTableWidgetItem(modified ? tr("Modified") : tr("Not Modified"));
  item->setFlags(item->flags() & ~Qt::ItemIsEditable & ~Qt::ItemIsEnabled);
  return item;
}

// Returns the options cell of a row and makes it on first use. A row out of range, such as the -1
// of a missing scene row, gives null.
QTableWidgetItem* qTarnelSaveDataDialogPrivate::optionsItem(int row)
{
  if (row < 0 || row >= this->FileWidget->rowCount())
  {
    return nullptr;
  }
  QTableWidgetItem* item = this->FileWidget->item(row, OptionsColumn);
  if (!item)
  {
    // The former value is put back afterwards, not simply false, so a call made while the table is
    // being filled does not end that state early. The other methods that set the flag briefly do
    // the same.
    const bool wasPopulating = this->Populating;
    this->Populating = true;
    item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled);
    this->FileWidget->setItem(row, OptionsColumn, item);
    this->Populating = wasPopulating;
  }
  return item;
}

// Makes the writer's options widget for the row's object and format and feeds it the file, the
// object and the values the row keeps. The caller owns the result: updateOptionsWidgets() hands it
// to the table, optionProperties() deletes it after reading. Null means that the row has no such
// options.
qTarnelIOOptions* qTarnelSaveDataDialogPrivate::createOptions(int row)
{
  qTarnelCoreIOManager* ioManager = coreIOManager();
  vtkObject* rowObject = this->object(row);
  const QString rowFormat = this->format(row);
  qTarnelIOOptions* options = (ioManager && rowObject) ? ioManager->fileWriterOptions(rowObject, rowFormat) : nullptr;
  qTarnelFileWriterOptionsWidget* widget = dynamic_cast<qTarnelFileWriterOptionsWidget*>(options);
  if (!widget)
  {
    // Options that are not of the expected widget class are given up here; deleting null does
    // nothing.
    delete options;
    return nullptr;
  }
  widget->setFileName(this->file(row).absoluteFilePath());
  widget->setObject(rowObject);
  QTableWidgetItem* item = this->optionsItem(row);
  // Kept values belong to the format they were entered for. With another format the widget stays
  // at what setObject() gave it.
  if (item && item->data(OptionsFormatRole).toString() == rowFormat)
  {
    const qTarnelIO::IOProperties values = item->data(OptionValuesRole).toMap();
    if (!values.isEmpty())
    {
      // This has to follow setObject(), which sets the options from the node, so that the user's
      // own values win.
      widget->updateGUI(values);
    }
  }
  // updateOptionsWidgets() reads this minimum to widen the column. An invalid size hint has a
  // width of -1, which qMax turns into 0.
  widget->setMinimumWidth(qMax(0, widget->sizeHint().width()));
  return widget;
}

// Copies the values of the row's live widget into its options cell, so that the widget can be
// deleted and made again without losing what the user entered. Without a live widget the cell
// keeps the values it has.
void qTarnelSaveDataDialogPrivate::keepOptionValues(int row)
{
  qTarnelIOOptions* options = this->options(row);
  QTableWidgetItem* item = options ? this->optionsItem(row) : nullptr;
  if (!item)
  {
    return;
  }
  // The file and the node are the row's own, given again to new options.
  qTarnelIO::IOProperties values = options->properties();
  values.remove("fileName");
  values.remove("fileNames");
  values.remove("nodeID");
  const bool wasPopulating = this->Populating;
  this->Populating = true;
  item->setData(OptionValuesRole, values);
  this->Populating = wasPopulating;
}

void qTarnelSaveDataDialogPrivate::removeOptionsWidget(int row)
{
  QWidget* widget = this->FileWidget->cellWidget(row, OptionsColumn);
  if (!widget)
  {
    return;
  }
  // This has to happen before the widget goes, as the widget holds the user's latest input.
  this->keepOptionValues(row);
  // Hidden at once: the view deletes it later.
  widget->hide();
  this->FileWidget->removeCellWidget(row, OptionsColumn);
  const QModelIndex cell = this->FileWidget->model()->index(row, OptionsColumn);
  this->OptionsCells.removeAll(QPersistentModelIndex(cell));
}

// Called when the row's format or file may have changed. The same format keeps the values and a
// different one drops them; in both cases the old widget goes and a new one is made if the row is
// in view.
void qTarnelSaveDataDialogPrivate::updateOptionsWidget(int row)
{
  QTableWidgetItem* item = this->optionsItem(row);
  if (!item)
  {
    return;
  }
  const QString rowFormat = this->format(row);
  const bool sameFormat = item->data(OptionsFormatRole).toString() == rowFormat;
  if (sameFormat)
  {
    // The file may have changed: the widget is made again with the values.
    this->removeOptionsWidget(row);
  }
  else
  {
    // Another writer's options, from their defaults.
    if (QWidget* widget = this->FileWidget->cellWidget(row, OptionsColumn))
    {
      widget->hide();
      this->FileWidget->removeCellWidget(row, OptionsColumn);
    }
    const bool wasPopulating = this->Populating;
    this->Populating = true;
    item->setData(OptionValuesRole, QVariant());
    item->setData(OptionsFormatRole, rowFormat);
    this->Populating = wasPopulating;
  }
  // While the table is being filled no widget is made here; populateItems() makes them in one pass
  // at its end.
  if (!this->Populating)
  {
    this->updateOptionsWidgets();
  }
}

// Keeps options widgets just for the rows in view, so their number follows the height of the
// window and not the size of the scene: with rows of 30 pixels in a viewport of 600, about 20
// widgets serve a table of thousands. Widgets that left the view go first, then the missing ones
// are made, then the column is widened if needed.
void qTarnelSaveDataDialogPrivate::updateOptionsWidgets()
{
  // Placing widgets and widening the column can resize the viewport, and the event filter would
  // then call this method from within itself.
  if (this->UpdatingOptionsWidgets)
  {
    return;
  }
  this->UpdatingOptionsWidgets = true;
  const int rowCount = this->FileWidget->rowCount();
  // When the column or the table is not shown, first and last stay at -1: no row counts as in
  // view, the widgets there are removed and none is made.
  const bool shown = !this->FileWidget->isColumnHidden(OptionsColumn) && this->FileWidget->isVisible();
  QHeaderView* rows = this->FileWidget->verticalHeader();
  int first = -1;
  int last = -1;
  if (shown && rowCount > 0)
  {
    first = qMax(0, rows->visualIndexAt(0));
    last = rows->visualIndexAt(this->FileWidget->viewport()->height() - 1);
    // There is no row at the bottom edge when the rows do not fill the viewport; the last row is
    // the limit then.
    if (last < 0)
    {
      last = rowCount - 1;
    }
  }
  QWidget* focus = this->focusWidget();
  // The loop runs over a copy because its body takes entries out of OptionsCells.
  for (const QPersistentModelIndex& cell : QList<QPersistentModelIndex>(this->OptionsCells))
  {
    QWidget* widget = cell.isValid() ? this->FileWidget->indexWidget(cell) : nullptr;
    if (!widget)
    {
      this->OptionsCells.removeAll(cell);
      continue;
    }
    // first and last are positions on screen, so the row number is turned into its position before
    // the two are compared.
    const int visual = rows->visualIndex(cell.row());
    const bool inView = visual >= first && visual <= last && !this->FileWidget->isRowHidden(cell.row());
    // The widget being used stays while it has the focus.
    const bool focused = shown && focus && (widget == focus || widget->isAncestorOf(focus));
    if (!inView && !focused)
    {
      this->removeOptionsWidget(cell.row());
    }
  }
  bool made = false;
  int width = this->FileWidget->columnWidth(OptionsColumn);
  for (int visual = first; visual >= 0 && visual <= last; ++visual)
  {
    const int row = rows->logicalIndex(visual);
    if (this->FileWidget->isRowHidden(row) || this->FileWidget->cellWidget(row, OptionsColumn))
    {
      continue;
    }
    QTableWidgetItem* item = this->optionsItem(row);
    // Node rows reach this point with no format recorded, since populateNode() just makes the
    // cell. The format is noted here, and values kept for a different one are dropped.
    if (item && item->data(OptionsFormatRole).toString() != this->format(row))
    {
      const bool wasPopulating = this->Populating;
      this->Populating = true;
      item->setData(OptionValuesRole, QVariant());
      item->setData(OptionsFormatRole, this->format(row));
      this->Populating = wasPopulating;
    }
    // The cast crosses from the options interface to the widget side of the same object.
    QWidget* widget = dynamic_cast<QWidget*>(this->createOptions(row));
    if (!widget)
    {
      continue;
    }
    // The table owns the widget from here on and deletes it when it is removed from the cell.
    this->FileWidget->setCellWidget(row, OptionsColumn, widget);
    // Out of the dialog's tab chain (where the widgets made as the table
    // scrolls would come in any order): Tab and Backtab go through the
    // widget's own fields, then on to the table's next or previous cell.
    for (QWidget* child : this->optionsFocusWidgets(widget))
    {
      child->setFocusPolicy(Qt::ClickFocus);
      // The filter brings Tab and Backtab to moveFocusFromOptions(). ClickFocus still counts in
      // optionsFocusWidgets(), which leaves out NoFocus alone, so the fields are found again
      // later.
      child->installEventFilter(this);
    }
    this->OptionsCells << QPersistentModelIndex(this->FileWidget->model()->index(row, OptionsColumn));
    width = qMax(width, widget->minimumWidth());
    made = true;
  }
  // The column is widened here but not narrowed, so it does not jump while rows with smaller
  // options scroll by.
  if (made && width > this->FileWidget->columnWidth(OptionsColumn))
  {
    this->FileWidget->setColumnWidth(OptionsColumn, width);
  }
  this->UpdatingOptionsWidgets = false;
}

// Lists the fields of an options widget that can take the focus; the order of the list is the
// order in which Tab visits them. Left out are windows of their own such as popups, fields that
// pass the focus to a proxy, and fields that are hidden or disabled.
QList<QWidget*> qTarnelSaveDataDialogPrivate::optionsFocusWidgets(QWidget* options) const
{
  QList<QWidget*> widgets;
  for (QWidget* child : options->findChildren<QWidget*>())
  {
    // isVisibleTo(options) asks whether the field would show once the options do, so the answer is
    // also right for a widget that has just been made and is not on screen yet.
    if (!child->isWindow() && child->window() == this && !child->focusProxy() && child->focusPolicy() != Qt::NoFocus &&
        child->isVisibleTo(options) && child->isEnabled())
    {
      widgets << child;
    }
  }
  return widgets;
}

void qTarnelSaveDataDialogPrivate::focusOptions(int row, int column)
{
  QWidget* options = column == OptionsColumn ? this->FileWidget->cellWidget(row, OptionsColumn) : nullptr;
  QWidget* focus = this->focusWidget();
  // The focus moves only when it is in the table and not yet inside these options. A field the
  // user has clicked keeps it, and so does a control elsewhere in the dialog when code changes the
  // current cell.
  if (!options || !focus || focus == options || options->isAncestorOf(focus) ||
      (focus != this->FileWidget && !this->FileWidget->isAncestorOf(focus)))
  {
    return;
  }
  const QList<QWidget*> widgets = this->optionsFocusWidgets(options);
  if (!widgets.isEmpty())
  {
    widgets.first()->setFocus(Qt::TabFocusReason);
  }
}

// Moves the focus one field on or back within a row's options, and past either end to the
// neighbouring table cell. With three fields and the focus on the second, Tab goes to index 2;
// from there the next index is 3, out of range, so the table takes over. False means that the
// widget is not in a row's options and the key is still to be handled.
bool qTarnelSaveDataDialogPrivate::moveFocusFromOptions(QWidget* from, bool forward)
{
  QWidget* options = from;
  // Climbs to the widget that sits directly in the viewport, which is what a cell holds. For a
  // widget outside the table the climb ends at null.
  while (options && options->parentWidget() != this->FileWidget->viewport())
  {
    options = options->parentWidget();
  }
  QModelIndex cell;
  for (const QPersistentModelIndex& optionsCell : this->OptionsCells)
  {
    if (options && optionsCell.isValid() && this->FileWidget->indexWidget(optionsCell) == options)
    {
      cell = optionsCell;
    }
  }
  if (!cell.isValid())
  {
    return false;
  }
  const QList<QWidget*> widgets = this->optionsFocusWidgets(options);
  const int next = widgets.indexOf(from) + (forward ? 1 : -1);
  if (widgets.contains(from) && next >= 0 && next < widgets.size())
  {
    widgets[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  // On to the cell after (or before) the options, as from any cell. The
  // options cell is made current first: the table taking the focus
  // without a current cell would make its first cell current.
  this->FileWidget->setCurrentIndex(cell);
  this->FileWidget->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  // Sending the table a key press lets it choose the next cell by its own rules, as if the user
  // had pressed Tab on the options cell.
  QKeyEvent key(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab, Qt::NoModifier);
  QCoreApplication::sendEvent(this->FileWidget, &key);
  return true;
}

bool qTarnelSaveDataDialogPrivate::eventFilter(QObject* object, QEvent* event)
{
  if (object == this->FileWidget->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
  {
    this->updateOptionsWidgets();
  }
  else if (event->type() == QEvent::KeyPress && object != this->FileWidget->viewport())
  {
    // A field of a row's options.
    QKeyEvent* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    // Ctrl and Alt combinations are left to others. Going back arrives either as Key_Backtab or as
    // Key_Tab with Shift, and both count as backward.
    if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        this->moveFocusFromOptions(qobject_cast<QWidget*>(object),
          key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)))
    {
      return true;
    }
  }
  return this->QDialog::eventFilter(object, event);
}

// Detaches the header's check box from the model, so that changing many rows does not recompute it
// for each of them. Calls may nest: the first one detaches, and the last matching
// resumeHeaderCheckUpdates() attaches again, so a hold without its resume would leave the header
// out of step.
void qTarnelSaveDataDialogPrivate::holdHeaderCheckUpdates()
{
  ctkCheckableHeaderView* header = qobject_cast<ctkCheckableHeaderView*>(this->FileWidget->horizontalHeader());
  if (header && this->HeaderCheckUpdatesHeld++ == 0)
  {
    header->checkableModelHelper()->setModel(nullptr);
  }
}

void qTarnelSaveDataDialogPrivate::resumeHeaderCheckUpdates()
{
  ctkCheckableHeaderView* header = qobject_cast<ctkCheckableHeaderView*>(this->FileWidget->horizontalHeader());
  // The count is lowered only when the first two tests fail, so a resume without a hold cannot
  // take it below zero.
  if (!header || this->HeaderCheckUpdatesHeld == 0 || --this->HeaderCheckUpdatesHeld > 0)
  {
    return;
  }
  header->checkableModelHelper()->setModel(this->FileWidget->model());
  // The header's box shows the rows' boxes: checked or unchecked when they
  // all are, partly checked otherwise.
  bool checked = false;
  bool unchecked = false;
  // Once both states have been seen the answer is "partly checked", and the remaining rows need
  // not be read.
  for (int row = 0; row < this->FileWidget->rowCount() && !(checked && unchecked); ++row)
  {
    QTableWidgetItem* item = this->FileWidget->item(row, FileNameColumn);
    const QVariant state = item ? item->data(Qt::CheckStateRole) : QVariant();
    // A row without a check box has no say.
    if (!state.isValid())
    {
      continue;
    }
    if (state.toInt() == Qt::PartiallyChecked)
    {
      checked = unchecked = true;
    }
    else
    {
      (state.toInt() == Qt::Checked ? checked : unchecked) = true;
    }
  }
  // No row has a check box, so the header keeps the state it has.
  if (!checked && !unchecked)
  {
    return;
  }
  const Qt::CheckState headerState = checked && unchecked ? Qt::PartiallyChecked
                                     : checked            ? Qt::Checked
                                                          : Qt::Unchecked;
  if (this->FileWidget->model()->headerData(FileNameColumn, Qt::Horizontal, Qt::CheckStateRole).toInt() != headerState)
  {
    // The rows already have the state a checked or unchecked header gives
    // them.
    this->FileWidget->model()->setHeaderData(FileNameColumn, Qt::Horizontal, headerState, Qt::CheckStateRole);
  }
}

//-----------------------------------------------------------------------------
// Row accessors

vtkObject* qTarnelSaveDataDialogPrivate::object(int row) const
{
  // The node is looked up by its ID on each call instead of being kept as a pointer, so a node
  // removed while the dialog is open gives null and not a dangling address.
  if (this->type(row) == SceneMarker)
  {
    return this->KSDLScene;
  }
  QTableWidgetItem* nameItem = this->FileWidget->item(row, NodeNameColumn);
  if (!nameItem)
  {
    return nullptr;
  }
  const QString nodeID = nameItem->toolTip().split(' ').value(0);
  return this->getNodeByID(nodeID.toUtf8().constData());
}

QFileInfo qTarnelSaveDataDialogPrivate::file(int row) const
{
  QTableWidgetItem* fileItem = this->FileWidget->item(row, FileNameColumn);
  QTableWidgetItem* directory = this->FileWidget->item(row, FileDirectoryColumn);
  if (!fileItem || !directory)
  {
    qCritical() << Q_FUNC_INFO << " failed: filename or directory button not found";
    return QFileInfo();
  }
  // Joining the folder with an empty name would give the folder itself. An empty result lets the
  // callers see that the name is missing.
  if (fileItem->text().isEmpty())
  {
    return QFileInfo();
  }
  return QFileInfo(QDir(directory->text()), fileItem->text());
}

QString qTarnelSaveDataDialogPrivate::format(int row) const
{
  QTableWidgetItem* formats = this->FileWidget->item(row, FileFormatColumn);
  // Without a chosen format the cell's text may be a hint such as "Select a format", so it must
  // not be handed out as a format.
  return (formats && this->formatIndex(row) >= 0) ? formats->text() : QString();
}

int qTarnelSaveDataDialogPrivate::formatIndex(int row) const
{
  QTableWidgetItem* formats = this->FileWidget->item(row, FileFormatColumn);
  const QVariant index = formats ? formats->data(FormatIndexRole) : QVariant();
  // toInt() of an unset value is 0, which would mean the first format; hence the test and the -1.
  return index.isValid() ? index.toInt() : -1;
}

int qTarnelSaveDataDialogPrivate::findFormatExtension(int row, const QString& extension) const
{
  QTableWidgetItem* formats = this->FileWidget->item(row, FileFormatColumn);
  return formats ? formats->data(FormatExtensionsRole).toStringList().indexOf(extension) : -1;
}

int qTarnelSaveDataDialogPrivate::findFormatText(int row, const QString& text, Qt::MatchFlags flags) const
{
  QTableWidgetItem* formats = this->FileWidget->item(row, FileFormatColumn);
  const QStringList texts = formats ? formats->data(FormatsRole).toStringList() : QStringList();
  const Qt::CaseSensitivity cs = (flags & Qt::MatchCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
  for (int i = 0; i < texts.size(); ++i)
  {
    // Qt::MatchExactly has the value 0 and cannot be tested as a flag, so the absence of
    // MatchContains stands for comparing the whole text.
    if ((flags & Qt::MatchContains) ? texts[i].contains(text, cs) : texts[i].compare(text, cs) == 0)
    {
      return i;
    }
  }
  return -1;
}

// Sets a row's format as if the user had chosen it: index and text are written, formatChanged()
// lets the name, check box and options follow, and for the scene row the node rows are shown or
// hidden. An index out of range, or the one already set, does nothing, which also keeps
// formatChanged() and this method from calling each other without end.
void qTarnelSaveDataDialogPrivate::setFormatIndex(int row, int index)
{
  QTableWidgetItem* formats = this->FileWidget->item(row, FileFormatColumn);
  const QStringList texts = formats ? formats->data(FormatsRole).toStringList() : QStringList();
  if (!formats || index < 0 || index >= texts.size() || index == this->formatIndex(row))
  {
    return;
  }
  const bool wasPopulating = this->Populating;
  // Between the two writes index and text disagree. onItemChanged() would take that for a choice
  // by the user and run formatChanged() a second time.
  this->Populating = true;
  formats->setData(FormatIndexRole, index);
  formats->setText(texts[index]);
  this->Populating = wasPopulating;
  this->formatChanged(row);
  if (row == this->findSceneRow())
  {
    this->onSceneFormatChanged();
  }
}

// Null for a row out of view, which has no live widget; optionProperties() covers that case.
qTarnelIOOptions* qTarnelSaveDataDialogPrivate::options(int row)
{
  return dynamic_cast<qTarnelIOOptions*>(this->FileWidget->cellWidget(row, OptionsColumn));
}

qTarnelIO::IOProperties qTarnelSaveDataDialogPrivate::optionProperties(int row)
{
  // The live widget comes first because it may be newer than the cell, which is written when a
  // widget is removed.
  if (qTarnelIOOptions* options = this->options(row))
  {
    return options->properties();
  }
  // Made for the save alone, with what the row keeps.
  QScopedPointer<qTarnelIOOptions> options(this->createOptions(row));
  return options ? options->properties() : qTarnelIO::IOProperties();
}

QString qTarnelSaveDataDialogPrivate::type(int row) const
{
  QTableWidgetItem* typeItem = this->FileWidget->item(row, NodeTypeColumn);
  return typeItem ? typeItem->data(Qt::UserRole).toString() : QString();
}

int qTarnelSaveDataDialogPrivate::findSceneRow() const
{
  for (int row = 0; row < this->FileWidget->rowCount(); ++row)
  {
    if (this->type(row) == SceneMarker)
    {
      return row;
    }
  }
  return -1;
}

bool qTarnelSaveDataDialogPrivate::mustSceneBeSaved() const
{
  // Without a scene row the number is -1, for which item() gives null and the answer is no.
  QTableWidgetItem* item = this->FileWidget->item(this->findSceneRow(), FileNameColumn);
  return item && item->checkState() == Qt::Checked;
}

QString qTarnelSaveDataDialogPrivate::sceneFileFormat() const
{
  return this->format(this->findSceneRow());
}

vtkKSDLNode* qTarnelSaveDataDialogPrivate::getNodeByID(const char* id) const
{
  return qTarnelSaveDataDialogPrivate::getNodeByID(id, this->KSDLScene);
}

vtkKSDLNode* qTarnelSaveDataDialogPrivate::getNodeByID(const char* id, vtkKSDLScene* scene)
{
  return (scene && id && *id) ? scene->GetNodeByID(id) : nullptr;
}

//-----------------------------------------------------------------------------
// Editing the rows

void qTarnelSaveDataDialogPrivate::formatChanged(int row)
{
  // Lets the file name, check box and options follow the row's format. Both setFormatIndex() and
  // onItemChanged() end here, so a format chosen in the box and an extension typed into the name
  // lead to the same result.
  QTableWidgetItem* formats = this->FileWidget->item(row, FileFormatColumn);
  QTableWidgetItem* fileItem = this->FileWidget->item(row, FileNameColumn);
  if (!formats || !fileItem)
  {
    return;
  }
  if (this->formatIndex(row) < 0)
  {
    // A row whose file's format is not written (kept while the node was
    // unmodified) is to be saved: it takes the node's default format.
    vtkKSDLStorableNode* node = vtkKSDLStorableNode::SafeDownCast(this->object(row));
    vtkSmartPointer<vtkKSDLStorageNode> storageNode = node ? node->GetStorageNode() : nullptr;
    if (node && !storageNode)
    {
      storageNode = vtkSmartPointer<vtkKSDLStorageNode>::Take(node->CreateDefaultStorageNode());
    }
    const QString defaultExtension = storageNode ? fromUtf8(storageNode->GetDefaultWriteFileExtension()) : QString();
    const int defaultIndex = defaultExtension.isEmpty() ? -1 : this->findFormatExtension(row, "." + defaultExtension);
    if (defaultIndex >= 0)
    {
      // The name loses the extension of the format it was read in.
      const QString name = fileItem->text();
      const QString readExtension =
        QString::fromStdString(storageNode->GetSupportedFileExtension(name.toUtf8().constData(), true, false));
      // The name must be longer than the extension, so that a bare ".mgh" is not cut down to
      // nothing. "brain.mgh" becomes "brain" here, and the new format adds its own extension.
      if (!readExtension.isEmpty() && name.size() > readExtension.size() &&
          name.endsWith(readExtension, Qt::CaseInsensitive))
      {
        const bool wasPopulating = this->Populating;
        this->Populating = true;
        fileItem->setText(name.left(name.size() - readExtension.size()));
        this->Populating = wasPopulating;
      }
      // Comes back here with the format chosen.
      this->setFormatIndex(row, defaultIndex);
      return;
    }
  }
  const QString extension = formatExtension(this->format(row));
  const bool wasPopulating = this->Populating;
  this->Populating = true;
  fileItem->setData(FileExtensionRole, extension);
  fileItem->setText(qTarnelFileNameItemDelegate::forceFileNameExtension(fileItem->text(), extension, this->KSDLScene,
    fileItem->data(NodeIDRole).toString()));
  // A new name or format asks for a new file, so the row is checked for saving.
  fileItem->setCheckState(Qt::Checked);
  // While the table is being filled this pass is left to populateItems(), which runs it once for
  // the whole table.
  if (!wasPopulating)
  {
    this->makeProposedFileNamesUnique();
  }
  this->Populating = wasPopulating;
  // Comes after the flag is restored, because updateOptionsWidget() makes new widgets only when
  // Populating is off.
  this->updateOptionsWidget(row);
}

// Receives the user's changes: text and choices from the delegates, and clicks on check boxes,
// which are also changes of the name item. Changes made by code run with Populating set and end at
// the first test.
void qTarnelSaveDataDialogPrivate::onItemChanged(QTableWidgetItem* item)
{
  if (!item || !this->KSDLScene || this->Populating)
  {
    return;
  }
  if (item->column() == FileFormatColumn)
  {
    // A format chosen in the row's box (its place written by the delegate).
    const int row = item->row();
    const int chosen = this->formatIndex(row);
    const QStringList texts = item->data(FormatsRole).toStringList();
    // When the text already names the chosen format, some other value of the cell has changed and
    // there is nothing to follow up.
    if (chosen < 0 || chosen >= texts.size() || item->text() == texts[chosen])
    {
      return;
    }
    this->Populating = true;
    item->setText(texts[chosen]);
    this->Populating = false;
    this->formatChanged(row);
    if (row == this->findSceneRow())
    {
      this->onSceneFormatChanged();
    }
    return;
  }
  if (item->column() == FileDirectoryColumn)
  {
    // A row moved into a folder where another row's or node's file has its
    // name gets a name of its own, as when all rows move (setDirectory).
    this->Populating = true;
    // The tool tip is an item change as well and would call this method again if Populating were
    // off.
    item->setToolTip(item->text());
    this->Populating = false;
    this->makeProposedFileNamesUnique();
    return;
  }
  if (item->column() != FileNameColumn)
  {
    return;
  }

  qTarnelCoreIOManager* ioManager = coreIOManager();
  if (!ioManager)
  {
    return;
  }
  const QString name = qTarnelCoreIOManager::forceFileNameValidCharacters(item->text());
  const QString nodeID = item->data(NodeIDRole).toString();
  vtkObject* rowObject = this->KSDLScene;
  if (!nodeID.isEmpty())
  {
    rowObject = this->KSDLScene->GetNodeByID(nodeID.toUtf8().constData());
    if (!rowObject)
    {
      qCritical() << Q_FUNC_INFO << " failed: node not found by ID " << nodeID;
      return;
    }
  }
  const int row = item->row();
  if (!this->FileWidget->item(row, FileFormatColumn))
  {
    return;
  }
  const QString extension = ioManager->extractKnownExtension(name, rowObject);
  // An extension typed by the user chooses the format: "head.nii" in a row set to ".nrrd" switches
  // it to the ".nii" format if the row offers one. If the index is the present one, name and
  // format agree and nothing is left to do.
  const int index = extension.isEmpty() ? -1 : this->findFormatExtension(row, extension);
  if (index >= 0)
  {
    if (index != this->formatIndex(row))
    {
      this->setFormatIndex(row, index);
    }
    return;
  }
  // A name that already carries the current format's extension (a folder
  // name has none) needs nothing: the change was the row's check box.
  const QString expected = qTarnelFileNameItemDelegate::forceFileNameExtension(item->text(),
    formatExtension(this->format(row)), this->KSDLScene, nodeID);
  if (this->formatIndex(row) >= 0 && expected == item->text())
  {
    return;
  }
  // What remains is a name without a usable extension, such as "head", which gets that of the
  // current format and becomes "head.nrrd", or a checked row that has no format yet.
  this->formatChanged(row);
}

void qTarnelSaveDataDialogPrivate::onSceneFormatChanged()
{
  this->enableNodes(this->formatIndex(this->findSceneRow()) == 0);
}

// Hidden rows keep their names and check marks, but saveNodes() and save() pass over them.
// Switching the scene back to format 0 brings them back as they were.
void qTarnelSaveDataDialogPrivate::enableNodes(bool enable)
{
  const int sceneRow = this->findSceneRow();
  for (int row = 0; row < this->FileWidget->rowCount(); ++row)
  {
    if (row != sceneRow)
    {
      this->FileWidget->setRowHidden(row, !enable);
    }
  }
  if (!this->Populating)
  {
    this->updateOptionsWidgets();
  }
}

void qTarnelSaveDataDialogPrivate::saveSceneAsDataBundle()
{
  const int sceneRow = this->findSceneRow();
  if (sceneRow < 0)
  {
    return;
  }
  const int bundleIndex = this->findFormatText(sceneRow, "ksb", Qt::MatchContains);
  const int sceneIndex = this->findFormatText(sceneRow, "ksdl", Qt::MatchContains);
  if (bundleIndex < 0)
  {
    return;
  }
  // The button works as a switch: the first press chooses the bundle format, a second one returns
  // to the scene file format if there is one.
  if (this->formatIndex(sceneRow) != bundleIndex)
  {
    this->setFormatIndex(sceneRow, bundleIndex);
  }
  else if (sceneIndex >= 0)
  {
    this->setFormatIndex(sceneRow, sceneIndex);
  }
}

void qTarnelSaveDataDialogPrivate::selectModifiedData()
{
  this->holdHeaderCheckUpdates();
  const int sceneRow = this->findSceneRow();
  for (int row = 0; row < this->FileWidget->rowCount(); ++row)
  {
    QTableWidgetItem* fileItem = this->FileWidget->item(row, FileNameColumn);
    QTableWidgetItem* statusItem = this->FileWidget->item(row, NodeStatusColumn);
    if (!fileItem)
    {
      continue;
    }
    const bool modified = statusItem && statusItem->text() == tr("Modified");
    // Sets the mark in both directions: modified nodes are checked, while other nodes and the
    // scene are unchecked. selectModifiedSceneData() below differs in that it includes the scene
    // and clears no mark.
    fileItem->setCheckState(modified && row != sceneRow ? Qt::Checked : Qt::Unchecked);
  }
  this->resumeHeaderCheckUpdates();
}

void qTarnelSaveDataDialogPrivate::selectModifiedSceneData()
{
  this->holdHeaderCheckUpdates();
  for (int row = 0; row < this->FileWidget->rowCount(); ++row)
  {
    QTableWidgetItem* fileItem = this->FileWidget->item(row, FileNameColumn);
    QTableWidgetItem* statusItem = this->FileWidget->item(row, NodeStatusColumn);
    if (fileItem && statusItem && statusItem->text() == tr("Modified"))
    {
      fileItem->setCheckState(Qt::Checked);
    }
  }
  this->resumeHeaderCheckUpdates();
}

void qTarnelSaveDataDialogPrivate::setDirectory(const QString& newDirectory)
{
  const QString path = QDir(newDirectory).path();
  const bool wasPopulating = this->Populating;
  // Unmarked, each folder written would start a uniqueness pass of its own in onItemChanged(). One
  // pass after the loop serves the whole table.
  this->Populating = true;
  for (int row = 0; row < this->FileWidget->rowCount(); ++row)
  {
    QTableWidgetItem* fileItem = this->FileWidget->item(row, FileNameColumn);
    QTableWidgetItem* directory = this->FileWidget->item(row, FileDirectoryColumn);
    // Unchecked rows are not going to be written, so they go on showing the folder their file is
    // in.
    if (fileItem && directory && fileItem->checkState() != Qt::Unchecked)
    {
      directory->setText(path);
      directory->setToolTip(path);
    }
  }
  this->Populating = wasPopulating;
  // Data moved into a folder where another node's file has the same name
  // gets a name of its own.
  this->makeProposedFileNamesUnique();
}

void qTarnelSaveDataDialogPrivate::showMoreColumns(bool show)
{
  // Depends on the order of the columns: those from OptionsColumn to NodeStatusColumn are hidden
  // and shown as one group.
  for (int column = OptionsColumn; column <= NodeStatusColumn; ++column)
  {
    this->FileWidget->setColumnHidden(column, !show);
  }
  this->updateOptionsWidgets();
  this->updateSize();
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (QSettings* settings = app ? app->userSettings() : nullptr)
  {
    qTarnelSettingsUtils::setValueIfChanged(*settings, "ioManager/SaveDataDialogShowOptions", show);
  }
}

void qTarnelSaveDataDialogPrivate::updateSize()
{
  QHeaderView* header = this->FileWidget->horizontalHeader();
  this->FileWidget->resizeColumnsToContents();
  header->setMinimumSectionSize(40);
  // The folder column takes the width that the other columns leave.
  header->setSectionResizeMode(FileDirectoryColumn, QHeaderView::Stretch);
  // The dialog opens wide enough for every shown column, the folder's with
  // room for a path, as far as the screen allows: a long file name would
  // otherwise push the format and the folder out of view, or leave the
  // folder a few pixels wide. A name longer than a third of the screen is
  // shown cut (the view elides it); the cell edits the whole name.
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  // On a screen 1920 pixels wide, 1728 are available, and the name column below is held to 576.
  // Without a screen 1200 is assumed.
  const int available = screen ? screen->availableGeometry().width() * 9 / 10 : 1200;
  if (header->sectionSize(FileNameColumn) > available / 3)
  {
    header->resizeSection(FileNameColumn, available / 3);
  }
  int needed = 0;
  for (int column = 0; column < this->FileWidget->columnCount(); ++column)
  {
    // The folder column is left out because it is stretched: its present width says nothing about
    // what it needs. Its share is worked out below.
    if (column != FileDirectoryColumn && !this->FileWidget->isColumnHidden(column))
    {
      needed += header->sectionSize(column);
    }
  }
  // Every folder field is of one size (see qTarnelDirectoryItemDelegate).
  int directoryWidth = this->FileWidget->fontMetrics().averageCharWidth() * 40;
  if (this->FileWidget->rowCount() > 0)
  {
    QStyleOptionViewItem option;
    option.initFrom(this->FileWidget);
    directoryWidth = qMax(directoryWidth,
      this->DirectoryDelegate->sizeHint(option, this->FileWidget->model()->index(0, FileDirectoryColumn)).width());
  }
  // Besides the columns, the table needs its row header, the frame on both sides and room for a
  // scroll bar; the margins of the layout follow.
  needed += directoryWidth + this->FileWidget->verticalHeader()->width() + 2 * this->FileWidget->frameWidth() +
            this->FileWidget->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QMargins margins = this->layout() ? this->layout()->contentsMargins() : QMargins();
  needed += margins.left() + margins.right();
  const int width = qMin(needed, available);
  // The dialog is widened but not narrowed, so a width the user has given it stays.
  if (width > this->width())
  {
    this->resize(width, this->height());
  }
}

//-----------------------------------------------------------------------------
// Saving

QFileInfo qTarnelSaveDataDialogPrivate::sceneFile() const
{
  const int sceneRow = this->findSceneRow();
  QFileInfo fileInfo = sceneRow >= 0 ? this->file(sceneRow) : QFileInfo();
  // An empty name cell, or no scene row at all, falls back to the file the scene already has.
  if (fileInfo.fileName().isEmpty() && this->KSDLScene)
  {
    fileInfo = QFileInfo(fromUtf8(this->KSDLScene->GetURL()));
  }
  return fileInfo;
}

bool qTarnelSaveDataDialogPrivate::confirmOverwrite(const QString& fileName, vtkKSDLNode* node)
{
  // The data of another node is never replaced without a question of its
  // own: "Yes to all" answered for the other files does not cover it.
  bool ownFile = false;
  const QStringList others = this->nodesOfFile(fileName, node, &ownFile);
  if (others.isEmpty() && this->ConfirmOverwriteAnswer == QMessageBox::YesToAll)
  {
    return true;
  }
  // "No to all" needs no exception like the one above: it refuses the file whoever's data it
  // holds.
  if (this->ConfirmOverwriteAnswer == QMessageBox::NoToAll)
  {
    return false;
  }
  // The plain question, unless the file holds the data of other nodes (or
  // this node's earlier save): then it says so, so that no data is replaced
  // unknowingly.
  QString text = tr("The file: %1 already exists. Do you want to replace it ?").arg(fileName);
  if (!others.isEmpty() || (node && ownFile))
  {
    text = tr("The file: %1 already exists.").arg(fileName) + " ";
    if (!others.isEmpty())
    {
      text += tr("It holds the data of %1: replacing it with the data of %2 loses that data.")
                .arg(others.join(", "),
                  node ? QString("\"%1\" (%2)").arg(fromUtf8(node->GetName()), fromUtf8(node->GetNodeTagName()))
                       : tr("the scene"));
    }
    else
    {
      // node is not null here: with no other users of the file, this branch is entered through
      // node && ownFile.
      text += tr("It holds the data of \"%1\" saved before.").arg(fromUtf8(node->GetName()));
    }
    text += " " + tr("Do you want to replace it ?");
  }
  QMessageBox question(QMessageBox::Question, tr("Saving file..."), text,
    QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll | QMessageBox::Cancel, this);
  question.setDefaultButton(QMessageBox::Yes);
  const int answer = qTarnelApplication::runModal(&question);
  // The two answers "to all" are kept for the rest of this save; Yes and No hold for the one file.
  if (answer == QMessageBox::YesToAll || answer == QMessageBox::NoToAll)
  {
    this->ConfirmOverwriteAnswer = static_cast<QMessageBox::StandardButton>(answer);
  }
  if (answer == QMessageBox::Cancel)
  {
    // saveNodes() then passes over the remaining rows, and save() leaves the scene file unwritten.
    this->Cancelled = true;
    return false;
  }
  return answer == QMessageBox::Yes || answer == QMessageBox::YesToAll;
}

void qTarnelSaveDataDialogPrivate::setStatusIcon(int row, const QIcon& icon, const QString& text)
{
  QTableWidgetItem* item = this->FileWidget->item(row, FileNameColumn);
  // A missing scene row gives row -1 and no item, so callers need not test for it.
  if (!item)
  {
    return;
  }
  const bool wasPopulating = this->Populating;
  // The icon and the tool tip are item changes too; unmarked they would reach onItemChanged() as
  // edits of the file name.
  this->Populating = true;
  item->setData(Qt::DecorationRole, icon);
  item->setToolTip(text);
  this->Populating = wasPopulating;
}

void qTarnelSaveDataDialogPrivate::updateStatusIconFromMessageCollection(int row, vtkKSDLMessageCollection* messages,
  bool success)
{
  QString text;
  bool errorFound = false;
  bool warningFound = false;
  if (messages)
  {
    text = QString::fromStdString(messages->GetAllMessagesAsString(&errorFound, &warningFound));
    if (errorFound)
    {
      qCritical() << Q_FUNC_INFO << "Data save error:" << text;
    }
    else if (warningFound)
    {
      qWarning() << Q_FUNC_INFO << "Data save warning:" << text;
    }
    else if (!text.isEmpty())
    {
      qDebug() << Q_FUNC_INFO << "Data save information:" << text;
    }
  }
  QIcon icon;
  // A failed write gets the error icon even if no message explains it, and an error outranks a
  // warning.
  if (!success || errorFound)
  {
    icon = this->ErrorIcon;
  }
  else if (warningFound)
  {
    icon = this->WarningIcon;
  }
  this->setStatusIcon(row, icon, text);
}

void qTarnelSaveDataDialogPrivate::updateStatusIconFromStorageNode(int row, bool success)
{
  vtkKSDLStorableNode* node = vtkKSDLStorableNode::SafeDownCast(this->object(row));
  vtkKSDLStorageNode* storageNode = node ? node->GetStorageNode() : nullptr;
  this->updateStatusIconFromMessageCollection(row, storageNode ? storageNode->GetUserMessages() : nullptr, success);
}

void qTarnelSaveDataDialogPrivate::clearUserMessagesInStorageNodes()
{
  for (int row = 0; row < this->FileWidget->rowCount(); ++row)
  {
    vtkKSDLStorableNode* node = vtkKSDLStorableNode::SafeDownCast(this->object(row));
    vtkKSDLStorageNode* storageNode = node ? node->GetStorageNode() : nullptr;
    if (storageNode && storageNode->GetUserMessages())
    {
      storageNode->GetUserMessages()->ClearMessages();
    }
  }
}

void qTarnelSaveDataDialogPrivate::setSceneRootDirectory(const QString& directory)
{
  if (this->KSDLScene)
  {
    this->KSDLScene->SetRootDirectory(directory.toUtf8().constData());
  }
}

bool qTarnelSaveDataDialogPrivate::save()
{
  // Nodes may have changed since the table was filled, and confirmOverwrite() relies on this map
  // to tell whose data a file holds.
  this->updateDataFilesOfNodes();
  this->ErrorLabel->setVisible(false);
  // An answer "to all" holds for one save; the next attempt asks again.
  this->ConfirmOverwriteAnswer = QMessageBox::Ignore;
  this->Cancelled = false;
  if (!this->KSDLScene)
  {
    return false;
  }

  const QFileInfo sceneFileInfo = this->sceneFile();
  const int sceneRow = this->findSceneRow();
  const bool mustSaveScene = this->mustSceneBeSaved();
  this->setStatusIcon(sceneRow, QIcon(), QString());

  bool writeScene = mustSaveScene;
  bool sceneSucceeded = true;
  // The scene's question comes first. Answering No leaves out just the scene file: the checked
  // nodes are still written, but the save as a whole counts as incomplete. Cancel stops the nodes
  // as well.
  if (mustSaveScene && sceneFileInfo.exists() && !this->confirmOverwrite(sceneFileInfo.absoluteFilePath()))
  {
    this->setStatusIcon(sceneRow, this->ErrorIcon,
      tr("Scene file was not saved because user chose not to overwrite existing file: %1.")
        .arg(sceneFileInfo.absoluteFilePath()));
    writeScene = false;
    sceneSucceeded = false;
  }

  // Relative data file names are resolved against the root folder, so it moves to the new scene
  // file's folder before the nodes are written. The old one is kept to be put back if the scene is
  // not written.
  this->SceneRootDirectoryBeforeSave = fromUtf8(this->KSDLScene->GetRootDirectory());
  this->setSceneRootDirectory(sceneFileInfo.absolutePath());

  // The data files go into place together, with one sync for all of them,
  // before the scene file that names them is written.
  tarnel::ReplacementBatch dataFiles;
  bool nodesSucceeded = this->saveNodes();
  std::string commitError;
  if (!dataFiles.Commit(&commitError))
  {
    // The scene file is not written either.
    nodesSucceeded = false;
    writeScene = false;
    sceneSucceeded = false;
    // The nodes still differ from their files (their stored files are not
    // the ones on disk), so they show as modified when the dialog opens again.
    this->setStatusIcon(sceneRow, this->ErrorIcon,
      tr("The data files were not all saved: %1.").arg(QString::fromStdString(commitError)));
  }
  // The rows of the nodes tell whether each node's data was written.
  bool nodesWritten = true;
  for (int row = 0; row < this->FileWidget->rowCount(); ++row)
  {
    QTableWidgetItem* fileItem = this->FileWidget->item(row, FileNameColumn);
    // saveNodes() unchecks the rows it has written, so a visible node row that is still checked
    // has not been saved.
    if (row != sceneRow && !this->FileWidget->isRowHidden(row) && fileItem && fileItem->checkState() == Qt::Checked)
    {
      nodesWritten = false;
    }
  }

  bool result = false;
  if (!writeScene || this->Cancelled)
  {
    this->setSceneRootDirectory(this->SceneRootDirectoryBeforeSave);
    // If the scene was not checked, sceneSucceeded is still true and the nodes alone decide.
    result = nodesSucceeded && sceneSucceeded && !this->Cancelled;
  }
  else if (!nodesWritten)
  {
    // A scene file that names data files which were not written would not
    // load what the user sees, and it would replace a scene file that still
    // loads: the scene waits until all its data is saved, its file stays as
    // it was.
    this->setSceneRootDirectory(this->SceneRootDirectoryBeforeSave);
    this->setStatusIcon(sceneRow, this->ErrorIcon,
      tr("Scene file was not saved because the data of some nodes could not be saved."));
    result = false;
  }
  else
  {
    // A bundle or a data-bundle folder carries the data of every node: nodes
    // that have no storage node yet get theirs now.
    qTarnelCoreIOManager* ioManager = coreIOManager();
    if (ioManager && this->FileWidget->item(sceneRow, FileFormatColumn) && this->formatIndex(sceneRow) != 0)
    {
      ioManager->addDefaultStorageNodes();
    }
    // The scene is written last, and only if the nodes gave neither errors nor warnings; the chain
    // stops before saveScene() otherwise.
    result = nodesSucceeded && sceneSucceeded && this->saveScene();
  }
  this->ErrorLabel->setVisible(!result);
  return result;
}

// Writes the visible, checked node rows one after another and returns true if none brought an
// error or a warning. A failing row does not stop the others: it gets an icon with the reason and
// stays checked, so the next attempt takes it up again.
bool qTarnelSaveDataDialogPrivate::saveNodes()
{
  qTarnelCoreIOManager* ioManager = coreIOManager();
  const int sceneRow = this->findSceneRow();
  bool success = true;
  // The files written in this save, with the names of their nodes.
  QHash<QString, QString> writtenFiles;
  for (int row = 0; row < this->FileWidget->rowCount(); ++row)
  {
    if (row == sceneRow || this->FileWidget->isRowHidden(row))
    {
      continue;
    }
    this->setStatusIcon(row, QIcon(), QString());
    // After Cancel the loop goes on for one purpose, to clear the old icons of the remaining rows.
    if (this->Cancelled)
    {
      continue;
    }
    QTableWidgetItem* fileItem = this->FileWidget->item(row, FileNameColumn);
    if (!fileItem || fileItem->checkState() != Qt::Checked)
    {
      continue;
    }
    const QFileInfo fileInfo = this->file(row);
    const QString format = this->format(row);
    vtkKSDLStorableNode* node = vtkKSDLStorableNode::SafeDownCast(this->object(row));
    QTableWidgetItem* nameItem = this->FileWidget->item(row, NodeNameColumn);
    const QString nodeName = nameItem ? nameItem->text() : QString();
    if (!node)
    {
      // The node went away while the dialog was open.
      this->setStatusIcon(row, this->ErrorIcon,
        tr("Node %1 not saved, the node is no longer in the scene.").arg(nodeName));
      success = false;
      continue;
    }
    vtkKSDLStorageNode* storageNode = node->GetStorageNode();
    // Messages left from an earlier save would otherwise be counted as this one's.
    if (storageNode && storageNode->GetUserMessages())
    {
      storageNode->GetUserMessages()->ClearMessages();
    }
    if (fileInfo.fileName().isEmpty())
    {
      this->setStatusIcon(row, this->ErrorIcon, tr("Node %1 not saved, file name is empty.").arg(nodeName));
      success = false;
      continue;
    }
    // Two rows never write one file: the second would replace the data the
    // first has just written.
    const QString key = fileInfo.absoluteFilePath().toLower();
    if (writtenFiles.contains(key))
    {
      this->setStatusIcon(row, this->ErrorIcon,
        tr("Node %1 was not saved: its file %2 is also the file of %3 in this save.")
          .arg(nodeName, fileInfo.absoluteFilePath(), writtenFiles.value(key)));
      success = false;
      continue;
    }
    if (fileInfo.exists() && !this->confirmOverwrite(fileInfo.absoluteFilePath(), node))
    {
      this->setStatusIcon(row, this->ErrorIcon,
        tr("Node %1 was not saved because user chose not to overwrite existing file: %2.")
          .arg(nodeName, fileInfo.absoluteFilePath()));
      success = false;
      continue;
    }
    qTarnelIO::IOProperties properties = this->optionProperties(row);
    // These are set after the options' own values, so the row's node, file and format replace any
    // entry of the same name.
    properties["nodeID"] = fromUtf8(node->GetID());
    properties["fileName"] = fileInfo.absoluteFilePath();
    properties["fileFormat"] = format;
    const QString fileType = ioManager ? ioManager->fileWriterFileType(node, format) : QString("NoFile");

    QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    const bool written = ioManager && ioManager->saveNodes(fileType, properties);
    QApplication::restoreOverrideCursor();
    // Recorded whether or not the write succeeded, so a later row with the same file is refused in
    // either case.
    writtenFiles.insert(key, nodeName);

    // The storage node may have been added by the write.
    storageNode = node->GetStorageNode();
    if (written)
    {
      vtkKSDLMessageCollection* messages = storageNode ? storageNode->GetUserMessages() : nullptr;
      if (messages)
      {
        // Information alone does not make a save incomplete; warnings and
        // errors are shown and keep the dialog open.
        if (messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0 ||
            messages->GetNumberOfMessagesOfType(vtkCommand::WarningEvent) > 0)
        {
          success = false;
        }
        this->updateStatusIconFromMessageCollection(row, messages, true);
      }
      const bool wasPopulating = this->Populating;
      this->Populating = true;
      fileItem->setCheckState(node->GetModifiedSinceRead() ? Qt::Checked : Qt::Unchecked);
      fileItem->setCheckState(Qt::Unchecked);
      if (QTableWidgetItem* statusItem = this->FileWidget->item(row, NodeStatusColumn))
      {
        statusItem->setText(tr("Not Modified"));
      }
      this->Populating = wasPopulating;
    }
    else
    {
      if (storageNode && storageNode->GetUserMessages())
      {
        // The error joins the writer's own messages, so the row's tool tip shows both. Without a
        // message collection the plain text below has to do.
        storageNode->GetUserMessages()->AddMessage(vtkCommand::ErrorEvent,
          tr("Cannot write data file: %1.").arg(fileInfo.absoluteFilePath()).toStdString());
        this->updateStatusIconFromMessageCollection(row, storageNode->GetUserMessages(), false);
      }
      else
      {
        this->setStatusIcon(row, this->ErrorIcon,
          tr("Failed to save node %1 to file %2.").arg(nodeName, fileInfo.absoluteFilePath()));
      }
      success = false;
    }
  }
  // The icons set above need room in the name column, so the widths are worked out again, with the
  // folder column stretched as in updateSize().
  this->FileWidget->resizeColumnsToContents();
  this->FileWidget->horizontalHeader()->setMinimumSectionSize(40);
  this->FileWidget->horizontalHeader()->setSectionResizeMode(FileDirectoryColumn, QHeaderView::Stretch);
  return success;
}

bool qTarnelSaveDataDialogPrivate::saveScene()
{
  qTarnelCoreIOManager* ioManager = coreIOManager();
  const QFileInfo sceneFileInfo = this->sceneFile();
  qTarnelIO::IOProperties properties;
  properties["fileName"] = sceneFileInfo.absoluteFilePath();
  qTarnelApplication* app = qTarnelApplication::application();
  if (app && app->layoutManager() && app->layoutManager()->viewport())
  {
    // The picture of the view area goes along with the scene; without a layout manager or viewport
    // the scene is saved without one.
    properties["screenShot"] = ctk::grabVTKWidget(app->layoutManager()->viewport());
  }
  const int sceneRow = this->findSceneRow();
  const qTarnelIO::IOProperties optionProperties = this->optionProperties(sceneRow);
  if (!optionProperties.isEmpty())
  {
    qTarnelIODialogUtils::mergeProperties(properties, optionProperties);
  }
  // The scene has no storage node that could hold messages, as a node row does, so they are
  // gathered in a collection of their own.
  vtkNew<vtkKSDLMessageCollection> messages;
  QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  const bool success = ioManager && ioManager->saveNodes("SceneFile", properties, messages);
  QApplication::restoreOverrideCursor();
  this->updateStatusIconFromMessageCollection(sceneRow, messages, success);
  if (success && ioManager)
  {
    // A format becomes the default only after it has been written successfully; populateScene()
    // proposes it when the dialog is filled again.
    ioManager->setDefaultSceneFileType(this->sceneFileFormat());
  }
  return success;
}

void qTarnelSaveDataDialogPrivate::keyPressEvent(QKeyEvent* event)
{
  QWidget* focus = QApplication::focusWidget();
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focus &&
      (focus == this->FileWidget || this->FileWidget->isAncestorOf(focus)))
  {
    // A folder mistyped and confirmed with Return would otherwise be made
    // and written into at once. The field has taken what was typed (the
    // folder edit as the row's folder, a name's editor commits it) and keeps
    // the focus: moving it to the table would open the editor of its
    // current cell.
    event->accept();
    return;
  }
  // Return pressed outside the table still reaches QDialog, which then presses the default button.
  this->QDialog::keyPressEvent(event);
}

void qTarnelSaveDataDialogPrivate::accept()
{
  // An incomplete save keeps the dialog open. The rows that were written are unchecked by then, so
  // another attempt deals with the remaining ones.
  if (this->save())
  {
    this->done(QDialog::Accepted);
  }
}

//-----------------------------------------------------------------------------
// qTarnelSaveDataDialog

qTarnelSaveDataDialog::qTarnelSaveDataDialog(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSaveDataDialogPrivate(*this))
{
  Q_D(qTarnelSaveDataDialog);
  d->init();
}

qTarnelSaveDataDialog::~qTarnelSaveDataDialog() = default;

qTarnelIO::IOFileType qTarnelSaveDataDialog::fileType() const
{
  return QString("NoFile");
}

QString qTarnelSaveDataDialog::description() const
{
  return tr("Any Data");
}

qTarnelFileDialog::IOAction qTarnelSaveDataDialog::action() const
{
  return qTarnelFileDialog::Write;
}

QWidget* qTarnelSaveDataDialog::window() const
{
  Q_D(const qTarnelSaveDataDialog);
  // The private object is itself the dialog window, hence no separate widget is handed out.
  return const_cast<qTarnelSaveDataDialogPrivate*>(d);
}

bool qTarnelSaveDataDialog::exec(const qTarnelIO::IOProperties& properties)
{
  Q_D(qTarnelSaveDataDialog);
  Q_UNUSED(properties);
  d->setWindowFlags(d->windowFlags() | Qt::WindowMaximizeButtonHint);
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // The table is filled anew at each call, so it shows the scene as it is now and not as it was
  // when the dialog was last open.
  d->setKSDLScene(app ? app->ksdlScene() : nullptr);
  return qTarnelApplication::runModal(d) == QDialog::Accepted;
}
