#ifndef qKSDLSegmentationFileExportWidget_h
#define qKSDLSegmentationFileExportWidget_h

#include "qTarnelSegmentationsModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <ctkVTKObject.h>

class qKSDLSegmentationFileExportWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLSegmentationNode;

/// \brief Writes the segments of one segmentation node to files in a folder:
/// surface meshes (STL, OBJ) from the closed surfaces or labelmap volumes
/// (NRRD, NIFTI) from the binary labelmaps. The options are kept in the user
/// settings under the settings key; a labelmap export that would crop the
/// segmentation asks first.
class QTARNELSEGMENTATIONSMODULEWIDGETS_EXPORT qKSDLSegmentationFileExportWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(QString settingsKey READ settingsKey WRITE setSettingsKey)

public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLSegmentationFileExportWidget(QWidget* parent = nullptr);
  ~qKSDLSegmentationFileExportWidget() override;

  Q_INVOKABLE vtkKSDLSegmentationNode* segmentationNode() const;
  Q_INVOKABLE QString segmentationNodeID() const;
  QString settingsKey() const;

signals:
  /// Emitted at the end of every export that was not cancelled and did not
  /// fail.
  void exportToFilesDone();

public slots:
  void setKSDLScene(vtkKSDLScene* scene) override;
  void setSegmentationNode(vtkKSDLSegmentationNode* node);
  void setSegmentationNode(vtkKSDLNode* node);
  void setSettingsKey(QString key);
  void exportToFiles();
  /// Opens the destination folder with the desktop's file browser.
  void showDestinationFolder();
  void updateWidgetFromSettings();
  void updateSettingsFromWidget();
  void updateWidgetFromKSDL();
  void onSegmentationReferenceImageGeometryChanged();

protected slots:
  void setFileFormat(const QString& formatStr);
  void setColorNodeID(const QString& colorNodeID);
  void setUseLabelsFromColorNode(bool use);

protected:
  QScopedPointer<qKSDLSegmentationFileExportWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSegmentationFileExportWidget);
  Q_DISABLE_COPY(qKSDLSegmentationFileExportWidget);
};

#endif
