#ifndef qTarnelScriptedFileDialog_h
#define qTarnelScriptedFileDialog_h

#include "PythonQtPythonInclude.h"

#include "qTarnelBaseQTGUIExport.h"
#include "qTarnelStandardFileDialog.h"

#include <QScopedPointer>

class qTarnelScriptedFileDialogPrivate;

/// \brief A file dialog written as a Python class.
///
/// The class (by default the file's base name followed by "FileDialog", in
/// the already loaded module named after the file) is instantiated with this
/// object; it sets fileType, description and action through the Qt
/// properties and provides "execDialog" (returning True or False),
/// "isMimeDataAccepted" (calling acceptMimeData(True) to take the data) and
/// "dropEvent" (accepting the drop event when it takes the data). The
/// methods are called without arguments: the script reads ioProperties(),
/// mimeData() and dropEvent() back from this object.
class QTARNELBASEQTGUI_EXPORT qTarnelScriptedFileDialog : public qTarnelStandardFileDialog
{
  Q_OBJECT
public:
  typedef qTarnelStandardFileDialog Superclass;
  explicit qTarnelScriptedFileDialog(QObject* parent = nullptr);
  ~qTarnelScriptedFileDialog() override;

  /// Binds the dialog to the Python class; false (the dialog stays unbound)
  /// when the interpreter is not running, the file is not a .py or .pyc
  /// file, its module is not loaded or lacks the class, or the class cannot
  /// be instantiated.
  bool setPythonSource(const QString& filePath, const QString& className = QLatin1String(""),
    bool missingClassIsExpected = true);
  QString pythonSource() const;

  /// The Python object behind the dialog (a new reference), or null.
  Q_INVOKABLE PyObject* self();

  /// The properties given to the running exec(). They are handed to the
  /// script as a dict: its methods take no arguments, so this is the only
  /// way for execDialog to learn the properties of the run.
  Q_INVOKABLE qTarnelIO::IOProperties ioProperties() const;
  /// The data being examined or dropped (during isMimeDataAccepted() and
  /// dropEvent() only).
  Q_INVOKABLE const QMimeData* mimeData() const;
  /// The drop being delivered (during dropEvent() only).
  Q_INVOKABLE QDropEvent* dropEvent() const;

  bool exec(const qTarnelIO::IOProperties& ioProperties = qTarnelIO::IOProperties()) override;
  bool isMimeDataAccepted(const QMimeData* mimeData) const override;
  void dropEvent(QDropEvent* event) override;

public slots:
  /// The answer of the script's "isMimeDataAccepted".
  void acceptMimeData(bool accept);

protected:
  QScopedPointer<qTarnelScriptedFileDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelScriptedFileDialog);
  Q_DISABLE_COPY(qTarnelScriptedFileDialog);
};

#endif
