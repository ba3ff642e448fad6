/*
 * Edits a file or folder path in an editable combo box, with a browse dialog and a stored history.
 * Typing, setCurrentPath() and browse() all change the combo box text, whose editTextChanged
 * signal leads to updateHasValidInput(); that checks the path against the filters and emits
 * signals for what changed. Changing the filters runs the same check, since the text can become
 * valid or invalid without being edited. The history lives in QSettings under the setting key, and
 * the combo box list is a copy reloaded from there.
 */
#include "ctkPathLineEdit.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QStyle>
#include <QToolButton>

namespace
{
// Upper limit of the stored list; addCurrentPathToHistory() drops the oldest paths beyond it.
const int MaximumHistoryCount = 10;
}

class ctkPathLineEditPrivate
{
  Q_DECLARE_PUBLIC(ctkPathLineEdit);

protected:
  ctkPathLineEdit* const q_ptr;

public:
  explicit ctkPathLineEditPrivate(ctkPathLineEdit& object)
    : q_ptr(&object)
  {
  }
  void init();
  void updateFilter();

  QComboBox* ComboBox = nullptr;
  QToolButton* BrowseButton = nullptr;
  QString Label;
  QStringList NameFilters;
  ctkPathLineEdit::Filters Filters = ctkPathLineEdit::AllEntries;
  QFileDialog::Options DialogOptions;
  QString SettingKey;
  // The validity last announced, compared with the new one so that validInputChanged is emitted on
  // a change only.
  bool HasValidInput = false;
  // Remembered here because the combo box keeps the choice only as a style sheet.
  bool ShowHistoryButton = true;
  // The path last announced by currentPathChanged.
  QString LastPath;
};

void ctkPathLineEditPrivate::init()
{
  Q_Q(ctkPathLineEdit);
  QHBoxLayout* layout = new QHBoxLayout(q);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ComboBox = new QComboBox(q);
  ComboBox->setObjectName(QStringLiteral("ComboBox"));
  ComboBox->setEditable(true);
  // Pressing Return must not add the text to the list; paths enter it through the stored history.
  ComboBox->setInsertPolicy(QComboBox::NoInsert);
  ComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  BrowseButton = new QToolButton(q);
  BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
  BrowseButton->setIcon(q->style()->standardIcon(QStyle::SP_DirOpenIcon));
  BrowseButton->setToolTip(ctkPathLineEdit::tr("Open a dialog"));
  layout->addWidget(ComboBox);
  layout->addWidget(BrowseButton);
  q->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Giving focus to this widget puts the cursor in the path field.
  q->setFocusProxy(ComboBox);
  QObject::connect(BrowseButton, &QToolButton::clicked, q, &ctkPathLineEdit::browse);
  QObject::connect(ComboBox, &QComboBox::editTextChanged, q, &ctkPathLineEdit::updateHasValidInput);
  q->updateHasValidInput();
}

//-----------------------------------------------------------------------------
ctkPathLineEdit::ctkPathLineEdit(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkPathLineEditPrivate(*this))
{
  Q_D(ctkPathLineEdit);
  d->init();
}

ctkPathLineEdit::ctkPathLineEdit(const QString& label, const QStringList& nameFilters, Filters filters, QWidget* parent)
  : ctkPathLineEdit(parent)
{
  setLabel(label);
  setNameFilters(nameFilters);
  setFilters(filters);
}

ctkPathLineEdit::~ctkPathLineEdit() = default;

QString ctkPathLineEdit::currentPath() const
{
  Q_D(const ctkPathLineEdit);
  return d->ComboBox->currentText();
}

void ctkPathLineEdit::setCurrentPath(const QString& path)
{
  Q_D(ctkPathLineEdit);
  // Validation and the change signals follow from editTextChanged, so nothing more is needed here.
  d->ComboBox->setEditText(path);
}

void ctkPathLineEdit::setLabel(const QString& label)
{
  Q_D(ctkPathLineEdit);
  d->Label = label;
}

const QString& ctkPathLineEdit::label() const
{
  Q_D(const ctkPathLineEdit);
  return d->Label;
}

void ctkPathLineEdit::setNameFilters(const QStringList& nameFilters)
{
  Q_D(ctkPathLineEdit);
  d->NameFilters = nameFilters;
  // The same text may pass or fail under the new patterns, and no edit would trigger the check.
  updateHasValidInput();
}

const QStringList& ctkPathLineEdit::nameFilters() const
{
  Q_D(const ctkPathLineEdit);
  return d->NameFilters;
}

void ctkPathLineEdit::setFilters(const Filters& filters)
{
  Q_D(ctkPathLineEdit);
  d->Filters = filters;
  updateHasValidInput();
}

const ctkPathLineEdit::Filters& ctkPathLineEdit::filters() const
{
  Q_D(const ctkPathLineEdit);
  return d->Filters;
}

void ctkPathLineEdit::setOptions(const QFileDialog::Options& dialogOptions)
{
  Q_D(ctkPathLineEdit);
  d->DialogOptions = dialogOptions;
}

const QFileDialog::Options& ctkPathLineEdit::options() const
{
  Q_D(const ctkPathLineEdit);
  return d->DialogOptions;
}

QString ctkPathLineEdit::settingKey() const
{
  Q_D(const ctkPathLineEdit);
  return d->SettingKey;
}

void ctkPathLineEdit::setSettingKey(const QString& key)
{
  Q_D(ctkPathLineEdit);
  d->SettingKey = key;
  // Loads the list of the new key at once; an empty key empties the list. The text being edited is
  // kept.
  retrieveHistory();
}

bool ctkPathLineEdit::showBrowseButton() const
{
  Q_D(const ctkPathLineEdit);
  // Independent of whether the window is already on screen, unlike isVisible().
  return d->BrowseButton->isVisibleTo(const_cast<ctkPathLineEdit*>(this));
}

void ctkPathLineEdit::setShowBrowseButton(bool visible)
{
  Q_D(ctkPathLineEdit);
  d->BrowseButton->setVisible(visible);
}

bool ctkPathLineEdit::showHistoryButton() const
{
  Q_D(const ctkPathLineEdit);
  return d->ShowHistoryButton;
}

void ctkPathLineEdit::setShowHistoryButton(bool visible)
{
  Q_D(ctkPathLineEdit);
  d->ShowHistoryButton = visible;
  // Without the drop-down arrow the combo box looks like a line edit.
  d->ComboBox->setStyleSheet(visible ? QString() : QStringLiteral("QComboBox::drop-down { width: 0px; border: 0px; }"));
}

int ctkPathLineEdit::minimumContentsLength() const
{
  Q_D(const ctkPathLineEdit);
  return d->ComboBox->minimumContentsLength();
}

void ctkPathLineEdit::setMinimumContentsLength(int length)
{
  Q_D(ctkPathLineEdit);
  d->ComboBox->setMinimumContentsLength(length);
}

bool ctkPathLineEdit::isValidPath() const
{
  return isValidPath(currentPath());
}

// An existing path must fit the wanted kind and each requested permission; a missing one is
// accepted only as a file to be written. The name patterns come last and apply to files and
// missing paths, not to folders.
bool ctkPathLineEdit::isValidPath(const QString& path) const
{
  Q_D(const ctkPathLineEdit);
  if (path.isEmpty())
  {
    return false;
  }
  const QFileInfo info(path);
  const Filters f = d->Filters;
  const bool wantsFiles = f & Files;
  const bool wantsDirs = f & Dirs;
  if (info.exists())
  {
    // A folder passes with either Dirs or Drives.
    if (info.isDir() && !wantsDirs && !(f & Drives))
    {
      return false;
    }
    if (info.isFile() && !wantsFiles)
    {
      return false;
    }
    if ((f & NoSymLinks) && info.isSymLink())
    {
      return false;
    }
    if ((f & Readable) && !info.isReadable())
    {
      return false;
    }
    if ((f & Executable) && !info.isExecutable())
    {
      return false;
    }
    if ((f & Writable) && !info.isWritable())
    {
      return false;
    }
  }
  else
  {
    // A file not written yet is valid when its folder is writable.
    if (!(f & Writable) || !wantsFiles)
    {
      return false;
    }
    // For "/data/new.txt" this is "/data", which must exist and be writable. A relative path is
    // resolved against the working directory.
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
    {
      return false;
    }
  }
  if (info.isFile() || !info.exists())
  {
    // Without name filters any file name is accepted.
    if (!d->NameFilters.isEmpty())
    {
      const QString name = info.fileName();
      bool matched = false;
      for (const QString& nameFilter : d->NameFilters)
      {
        // "Images (*.png *.jpg)" style filters hold their patterns in parentheses.
        QString patterns = nameFilter;
        const QRegularExpressionMatch inParentheses = QRegularExpression("\\(([^)]*)\\)").match(nameFilter);
        if (inParentheses.hasMatch())
        {
          // "Images (*.png *.jpg)" leaves "*.png *.jpg", which is split below into two patterns; a
          // filter without parentheses, such as "*.txt", is used whole.
          patterns = inParentheses.captured(1);
        }
        for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        {
          // The converted expression is anchored at both ends, so "*.jpg" matches "a.jpg" but not
          // "a.jpg.bak". "A.JPG" matches too unless CaseSensitive is set.
          const QRegularExpression wildcard(QRegularExpression::wildcardToRegularExpression(pattern),
            (f & CaseSensitive) ? QRegularExpression::NoPatternOption : QRegularExpression::CaseInsensitiveOption);
          if (wildcard.match(name).hasMatch())
          {
            matched = true;
          }
        }
      }
      // One matching pattern of any filter is enough.
      if (!matched)
      {
        return false;
      }
    }
  }
  return true;
}

QComboBox* ctkPathLineEdit::comboBox() const
{
  Q_D(const ctkPathLineEdit);
  return d->ComboBox;
}

void ctkPathLineEdit::browse()
{
  Q_D(ctkPathLineEdit);
  const QString start = currentPath().isEmpty() ? QDir::homePath() : currentPath();
  QString path;
  const QString caption = tr("Select %1").arg(d->Label);
  // Files takes precedence: when folders are allowed as well, the dialog still picks a file.
  if (d->Filters & Files)
  {
    // Qt's file dialogs expect several filters in one string, separated by two semicolons.
    const QString filter = d->NameFilters.join(QStringLiteral(";;"));
    // The save dialog accepts a name that does not exist yet, in line with what isValidPath()
    // allows for Writable.
    if (d->Filters & Writable)
    {
      path = QFileDialog::getSaveFileName(this, caption, start, filter, nullptr, d->DialogOptions);
    }
    else
    {
      path = QFileDialog::getOpenFileName(this, caption, start, filter, nullptr, d->DialogOptions);
    }
  }
  else
  {
    path = QFileDialog::getExistingDirectory(this, caption, start, d->DialogOptions | QFileDialog::ShowDirsOnly);
  }
  // A cancelled dialog returns an empty path; the current one then stays.
  if (path.isEmpty())
  {
    return;
  }
  setCurrentPath(path);
}

void ctkPathLineEdit::retrieveHistory()
{
  Q_D(ctkPathLineEdit);
  const QString current = currentPath();
  // Clearing and refilling change the text for a moment. With signals blocked,
  // updateHasValidInput() does not announce those passing values, and the original text is back
  // before they are unblocked.
  d->ComboBox->blockSignals(true);
  d->ComboBox->clear();
  if (!d->SettingKey.isEmpty())
  {
    QSettings settings;
    d->ComboBox->addItems(settings.value(d->SettingKey).toStringList());
  }
  d->ComboBox->setEditText(current);
  d->ComboBox->blockSignals(false);
}

void ctkPathLineEdit::addCurrentPathToHistory()
{
  Q_D(ctkPathLineEdit);
  const QString path = currentPath();
  // There is nowhere to store without a key, and an empty path is not worth an entry.
  if (d->SettingKey.isEmpty() || path.isEmpty())
  {
    return;
  }
  QSettings settings;
  // Starts from the stored list, not from the combo box, so paths saved meanwhile by another
  // widget with the same key are kept.
  QStringList history = settings.value(d->SettingKey).toStringList();
  // A known path moves to the front instead of appearing twice: adding c to a, b, c gives c, a, b.
  history.removeAll(path);
  history.prepend(path);
  // A new path on a full list of 10 makes 11, and the last, least recently added one goes.
  while (history.size() > MaximumHistoryCount)
  {
    history.removeLast();
  }
  settings.setValue(d->SettingKey, history);
  retrieveHistory();
}

void ctkPathLineEdit::setCurrentDirectory(const QString& directory)
{
  setCurrentPath(directory);
}

void ctkPathLineEdit::updateHasValidInput()
{
  Q_D(ctkPathLineEdit);
  const bool valid = isValidPath();
  if (valid != d->HasValidInput)
  {
    // Stored before emitting, so a slot that changes the path again compares against the new
    // state.
    d->HasValidInput = valid;
    emit validInputChanged(valid);
  }
  // Read after the signal above, whose slots may have changed the path; that nested change has
  // then been announced already and is not repeated.
  const QString path = currentPath();
  if (path != d->LastPath)
  {
    d->LastPath = path;
    emit currentPathChanged(path);
  }
}
