#ifndef qTarnelFileDialog_h
#define qTarnelFileDialog_h

#include "qTarnelBaseQTGUIExport.h"

#include <qTarnelIO.h>

#include <QObject>
#include <QStringList>

class QDropEvent;
class QMimeData;

/// \brief Interface of the dialogs the GUI IO manager keeps, one per file
/// type and action: add data, save data, export, add models, scripted
/// dialogs and the standard file dialog.
///
/// A dialog is a QObject, not a widget: it makes and runs its window in
/// exec(). Read dialogs may take part in drag and drop of data onto the
/// main window (isMimeDataAccepted(), dropEvent()).
class QTARNELBASEQTGUI_EXPORT qTarnelFileDialog : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "nameFilters")
  Q_ENUMS(IOAction)
  Q_PROPERTY(QString description READ description)
  Q_PROPERTY(QStringList loadedNodes READ loadedNodes)
public:
  typedef QObject Superclass;
  // A fixed underlying type: scripts and callers may pass any number, and
  // actions other than Read are valid values (treated as writes).
  enum IOAction : int
  {
    Read = 0,
    Write = 1
  };

  explicit qTarnelFileDialog(QObject* parent = nullptr);
  ~qTarnelFileDialog() override;

  virtual qTarnelIO::IOFileType fileType() const = 0;
  virtual QString description() const = 0;
  virtual qTarnelFileDialog::IOAction action() const = 0;

  /// Runs the dialog; true when it did what it was opened for.
  Q_INVOKABLE virtual bool exec(const qTarnelIO::IOProperties& ioProperties = qTarnelIO::IOProperties()) = 0;

  /// Whether the dialog takes the dragged data. Default: false.
  Q_INVOKABLE virtual bool isMimeDataAccepted(const QMimeData* mimeData) const;
  /// Takes the dropped data; accepts the event when it does. Default: nothing.
  Q_INVOKABLE virtual void dropEvent(QDropEvent* event);

  /// Identifiers of the nodes loaded by the last exec(). Default: none.
  virtual QStringList loadedNodes() const;

  /// The name filters of the readers of \a fileType, in registration order,
  /// after an "All" entry with every pattern.
  Q_INVOKABLE static QStringList nameFilters(qTarnelIO::IOFileType fileType = QString("NoFile"));

private:
  Q_DISABLE_COPY(qTarnelFileDialog);
};

Q_DECLARE_METATYPE(qTarnelFileDialog::IOAction)

#endif
