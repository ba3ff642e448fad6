#ifndef qTarnelStandardFileDialog_h
#define qTarnelStandardFileDialog_h

#include "qTarnelBaseQTGUIExport.h"
#include "qTarnelFileDialog.h"

#include <QScopedPointer>

class ctkFileDialog;
class qTarnelIOOptions;
class qTarnelStandardFileDialogPrivate;
class QWidget;

/// \brief The general file dialog: picks files (or a folder), shows the
/// options of the first reader or writer of its file type under the file
/// list, and loads or saves the chosen files through the IO manager.
///
/// The IO manager makes one for every file type without a dialog of its own.
/// getOpenFileName() and getExistingDirectory() give the same file dialog
/// (history, favorite folders, name filters) to pick paths only.
class QTARNELBASEQTGUI_EXPORT qTarnelStandardFileDialog : public qTarnelFileDialog
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "getOpenFileName, getExistingDirectory")
  Q_PROPERTY(QString fileType READ fileType WRITE setFileType)
  Q_PROPERTY(QString description READ description WRITE setDescription)
  Q_PROPERTY(qTarnelFileDialog::IOAction action READ action WRITE setAction)
public:
  typedef qTarnelFileDialog Superclass;
  explicit qTarnelStandardFileDialog(QObject* parent = nullptr);
  ~qTarnelStandardFileDialog() override;

  qTarnelIO::IOFileType fileType() const override;
  QString description() const override;
  qTarnelFileDialog::IOAction action() const override;

  virtual void setFileType(qTarnelIO::IOFileType fileType);
  virtual void setDescription(const QString& description);
  void setAction(qTarnelFileDialog::IOAction action);

  /// Lets the user pick files (Read) or a file name (Write) and loads or
  /// saves them. A load succeeds when it loaded at least one node.
  Q_INVOKABLE bool exec(const qTarnelIO::IOProperties& ioProperties = qTarnelIO::IOProperties()) override;
  QStringList loadedNodes() const override;

  /// Existing files picked by the user; empty when cancelled.
  Q_INVOKABLE static QStringList getOpenFileName(qTarnelIO::IOProperties ioProperties = qTarnelIO::IOProperties());
  /// An existing folder picked by the user; empty when cancelled.
  Q_INVOKABLE static QString getExistingDirectory(qTarnelIO::IOProperties ioProperties = qTarnelIO::IOProperties());

  /// A file dialog set up from \a ioProperties ("objectName" required,
  /// "fileType", "multipleFiles", "fileMode"), with the IO manager's history
  /// and favorite folders; null without an object name.
  static ctkFileDialog* createFileDialog(const qTarnelIO::IOProperties& ioProperties, QWidget* parent = nullptr);

  /// The options of the first reader (Read) or writer (Write, for the node
  /// of "nodeID") of the file type, shown with \a ioProperties; the caller
  /// owns them. Null when there are none.
  qTarnelIOOptions* options(const qTarnelIO::IOProperties& ioProperties) const;

protected:
  QScopedPointer<qTarnelStandardFileDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelStandardFileDialog);
  Q_DISABLE_COPY(qTarnelStandardFileDialog);
};

#endif
