#ifndef ctkPathLineEdit_h
#define ctkPathLineEdit_h

#include "ctkWidgetsExport.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QWidget>
#include <QScopedPointer>

class QLineEdit;
class ctkPathLineEditPrivate;

/// \brief An editable combo box for a file or folder path, with a browse
/// button and a history of paths kept in the settings.
///
/// The filters tell what a valid path is (existing files, folders,
/// readable, writable, executable, ...); validInputChanged() reports when the
/// text becomes valid or invalid. With a settingKey, addCurrentPathToHistory()
/// stores the path first in the list of recent paths (QSettings(), most
/// recent first, no duplicates, at most 10).
class CTKWIDGETS_EXPORT ctkPathLineEdit : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(QString label READ label WRITE setLabel)
  Q_PROPERTY(Filters filters READ filters WRITE setFilters)
  Q_PROPERTY(QStringList nameFilters READ nameFilters WRITE setNameFilters)
  Q_PROPERTY(QFileDialog::Options options READ options WRITE setOptions)
  Q_PROPERTY(QString currentPath READ currentPath WRITE setCurrentPath NOTIFY currentPathChanged USER true)
  Q_PROPERTY(bool showBrowseButton READ showBrowseButton WRITE setShowBrowseButton)
  Q_PROPERTY(bool showHistoryButton READ showHistoryButton WRITE setShowHistoryButton)
  Q_PROPERTY(QString settingKey READ settingKey WRITE setSettingKey)
  Q_PROPERTY(int minimumContentsLength READ minimumContentsLength WRITE setMinimumContentsLength)

public:
  enum Filter
  {
    Dirs = 0x001,
    Files = 0x002,
    Drives = 0x004,
    NoSymLinks = 0x008,
    AllEntries = Dirs | Files | Drives,
    TypeMask = 0x00f,
    Readable = 0x010,
    Writable = 0x020,
    Executable = 0x040,
    PermissionMask = 0x070,
    Modified = 0x080,
    Hidden = 0x100,
    System = 0x200,
    AccessMask = 0x3F0,
    AllDirs = 0x400,
    CaseSensitive = 0x800,
    NoDotAndDotDot = 0x1000,
    NoFilter = -1,
  };
  Q_DECLARE_FLAGS(Filters, Filter)
  Q_FLAG(Filters)

  explicit ctkPathLineEdit(QWidget* parent = nullptr);
  ctkPathLineEdit(const QString& label, const QStringList& nameFilters, Filters filters = ctkPathLineEdit::AllEntries,
    QWidget* parent = nullptr);
  ~ctkPathLineEdit() override;

  QString currentPath() const;
  void setLabel(const QString& label);
  const QString& label() const;
  void setNameFilters(const QStringList& nameFilters);
  const QStringList& nameFilters() const;
  void setFilters(const Filters& filters);
  const Filters& filters() const;
  void setOptions(const QFileDialog::Options& options);
  const QFileDialog::Options& options() const;
  QString settingKey() const;
  void setSettingKey(const QString& key);
  bool showBrowseButton() const;
  void setShowBrowseButton(bool visible);
  bool showHistoryButton() const;
  void setShowHistoryButton(bool visible);
  int minimumContentsLength() const;
  void setMinimumContentsLength(int length);

  /// True when the current path passes the filters and name filters.
  bool isValidPath() const;
  bool isValidPath(const QString& path) const;

  QComboBox* comboBox() const;

public Q_SLOTS:
  void setCurrentPath(const QString& path);
  /// Opens a file dialog to choose the path.
  void browse();
  /// Loads the history from the settings into the list.
  void retrieveHistory();
  /// Adds the current path at the top of the history (and the settings).
  void addCurrentPathToHistory();

Q_SIGNALS:
  void validInputChanged(bool valid);
  void currentPathChanged(const QString& path);

protected Q_SLOTS:
  void setCurrentDirectory(const QString& directory);
  void updateHasValidInput();

protected:
  QScopedPointer<ctkPathLineEditPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkPathLineEdit)
  Q_DISABLE_COPY(ctkPathLineEdit)
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ctkPathLineEdit::Filters)

#endif
