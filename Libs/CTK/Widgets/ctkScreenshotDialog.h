#ifndef ctkScreenshotDialog_h
#define ctkScreenshotDialog_h

#include "ctkWidgetsExport.h"

#include <QDialog>
#include <QScopedPointer>

class ctkScreenshotDialogPrivate;

/// \brief Saves pictures of a widget into a folder.
///
/// The files are named "<base name>_<number>.<format>", the number going up
/// after each picture; an existing file is never overwritten (the next free
/// number is taken). The picture can be scaled and taken after a delay.
class CTKWIDGETS_EXPORT ctkScreenshotDialog : public QDialog
{
  Q_OBJECT
  Q_PROPERTY(QString baseFileName READ baseFileName WRITE setBaseFileName)
  Q_PROPERTY(QString imageDirectory READ imageDirectory WRITE setImageDirectory)
  Q_PROPERTY(int delay READ delay WRITE setDelay)
  Q_PROPERTY(double scaleFactor READ scaleFactor WRITE setScaleFactor)
  Q_PROPERTY(int imageNumber READ imageNumber WRITE setImageNumber)
  Q_PROPERTY(QString imageFormat READ imageFormat WRITE setImageFormat)

public:
  explicit ctkScreenshotDialog(QWidget* parent = nullptr);
  ~ctkScreenshotDialog() override;

  /// The widget to take pictures of (not owned).
  void setWidgetToGrab(QWidget* widget);
  void setBaseFileName(const QString& baseFileName);
  QString baseFileName() const;
  void setImageDirectory(const QString& directory);
  QString imageDirectory() const;
  /// Seconds to wait before the picture is taken.
  void setDelay(int seconds);
  int delay() const;
  void setScaleFactor(double scale);
  double scaleFactor() const;
  void setImageNumber(int number);
  int imageNumber() const;
  /// "png", "jpg", "bmp" or "tiff".
  void setImageFormat(const QString& format);
  QString imageFormat() const;

  /// The file the next picture goes to.
  QString nextFilePath() const;

public Q_SLOTS:
  /// Takes the picture after delay() seconds.
  void saveScreenshot();
  /// Takes the picture now; returns the file written, empty on failure.
  QString instantScreenshot();

Q_SIGNALS:
  void screenshotSaved(const QString& filePath);

protected:
  QScopedPointer<ctkScreenshotDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkScreenshotDialog)
  Q_DISABLE_COPY(ctkScreenshotDialog)
};

#endif
