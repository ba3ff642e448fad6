#ifndef qKSDLScreenShotDialog_h
#define qKSDLScreenShotDialog_h

#include "qKSDLWidgetsExport.h"

#include <QDialog>
#include <QScopedPointer>
#include <QVariant>

class qKSDLLayoutManager;
class qKSDLScreenShotDialogPrivate;
class vtkImageData;

/// \brief Captures what the views show (the whole layout, the first 3D view
/// or a slice view), optionally magnified, shows it as a thumbnail with a
/// name and a description, and saves it as PNG or JPEG.
class QKSDLWIDGETS_EXPORT qKSDLScreenShotDialog : public QDialog
{
  Q_OBJECT
  Q_PROPERTY(WidgetType widgetType READ widgetType WRITE setWidgetType)
  Q_PROPERTY(QString nameEdit READ nameEdit WRITE setNameEdit)
  Q_PROPERTY(double scaleFactor READ scaleFactor WRITE setScaleFactor)
  Q_PROPERTY(bool showScaleFactorSpinBox READ showScaleFactorSpinBox WRITE setShowScaleFactorSpinBox)
  Q_PROPERTY(bool saveAsButtonVisibility READ saveAsButtonVisibility WRITE setSaveAsButtonVisibility)
public:
  typedef QDialog Superclass;
  enum WidgetType
  {
    ThreeD = 0,
    Red,
    Yellow,
    Green,
    FullLayout
  };
  Q_ENUM(WidgetType)

  explicit qKSDLScreenShotDialog(QWidget* parent = nullptr);
  ~qKSDLScreenShotDialog() override;

  /// The views are taken from this manager (guarded, not owned).
  Q_INVOKABLE void setLayoutManager(qKSDLLayoutManager* newlayoutManager);
  Q_INVOKABLE qKSDLLayoutManager* layoutManager() const;

  void setNameEdit(const QString& newName);
  QString nameEdit() const;
  void setDescription(const QString& description);
  QString description() const;
  /// A valid value means an existing capture is edited: capture controls
  /// are disabled and Save As does nothing.
  void setData(const QVariant& newData);
  QVariant data() const;
  void setWidgetType(WidgetType newType);
  WidgetType widgetType() const;
  void setScaleFactor(const double& newScaleFactor);
  double scaleFactor() const;
  void setImageData(vtkImageData* screenshot);
  vtkImageData* imageData() const;
  void setShowScaleFactorSpinBox(const bool& state);
  bool showScaleFactorSpinBox() const;
  void setSaveAsButtonVisibility(const bool& state);
  bool saveAsButtonVisibility() const;

  /// The key of a WidgetType value.
  QString enumToString(int type);

protected Q_SLOTS:
  void grabScreenShot(int screenshotWindow);
  void grabScreenShot();
  void setLastWidgetType(int id);
  void resetDialog();
  void saveAs();

protected:
  QScopedPointer<qKSDLScreenShotDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLScreenShotDialog);
  Q_DISABLE_COPY(qKSDLScreenShotDialog);
};

#endif
