#ifndef qTarnelDataDialog_h
#define qTarnelDataDialog_h

#include "qTarnelBaseQTGUIExport.h"
#include "qTarnelFileDialog.h"

#include <QScopedPointer>

class qTarnelDataDialogPrivate;

/// \brief The add-data dialog ("Any Data"): one table row per file with the
/// readers that can load it (the best preselected) and the options of the
/// chosen reader; OK loads every checked row in one list load.
///
/// Files come from a folder (walked recursively, letting the readers claim
/// series first; linked folders are not entered), from a file picker, from
/// dropped URLs, from the "fileNames" or "fileName" properties given to
/// exec(), and from .zip archives, which are unpacked, after asking, into a
/// private temporary folder through the scene library's safe extraction (an
/// archive with links, absolute paths or ".." entries is refused with a
/// message and nothing is written).
class QTARNELBASEQTGUI_EXPORT qTarnelDataDialog : public qTarnelFileDialog
{
  Q_OBJECT
public:
  typedef qTarnelFileDialog Superclass;
  explicit qTarnelDataDialog(QObject* parent = nullptr);
  ~qTarnelDataDialog() override;

  qTarnelIO::IOFileType fileType() const override;
  QString description() const override;
  qTarnelFileDialog::IOAction action() const override;

  /// Lists the given files, runs the window and loads the checked rows; the
  /// properties (but file names) are added to every row's request.
  Q_INVOKABLE bool exec(const qTarnelIO::IOProperties& readerProperties = qTarnelIO::IOProperties()) override;
  /// True for a list of URLs ("text/uri-list").
  bool isMimeDataAccepted(const QMimeData* mimeData) const override;
  /// Lists the dropped files and folders; accepts the event when any URL
  /// named one.
  void dropEvent(QDropEvent* event) override;

  /// The dialog window (for scripts and tests that fill or read it).
  QWidget* window() const;

public slots:
  void addFile(QString filePath);
  void addDirectory(QString directoryPath);

protected:
  QScopedPointer<qTarnelDataDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelDataDialog);
  Q_DISABLE_COPY(qTarnelDataDialog);
};

#endif
