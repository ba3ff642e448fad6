#ifndef qTarnelWebDownloadWidget_h
#define qTarnelWebDownloadWidget_h

#include "qTarnelBaseQTGUIWebEngineExport.h"

#include <QDialog>
#include <QPointer>

class QWebEngineDownloadItem;

/// \brief Takes over a download started by a web page: asks whether to load
/// the data into the application or save it elsewhere, shows the progress,
/// and at the end opens the add-data dialog on the file or says it is done.
class QTARNELBASEQTGUIWEBENGINE_EXPORT qTarnelWebDownloadWidget : public QDialog
{
  Q_OBJECT
public:
  explicit qTarnelWebDownloadWidget(QWidget* parent = nullptr);
  ~qTarnelWebDownloadWidget() override;

public slots:
  void handleDownload(QWebEngineDownloadItem* download);

private:
  /// Shows the progress of \a download and what follows its end, in place
  /// of the download followed so far.
  void follow(QWebEngineDownloadItem* download);

  QPointer<QWebEngineDownloadItem> Current;
  /// Whether the file goes into the scene when it has arrived.
  bool LoadIt = false;
};

#endif
