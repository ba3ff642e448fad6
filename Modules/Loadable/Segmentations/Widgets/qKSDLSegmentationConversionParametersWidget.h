#ifndef qKSDLSegmentationConversionParametersWidget_h
#define qKSDLSegmentationConversionParametersWidget_h

#include "qTarnelSegmentationsModuleWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QWidget>

class qKSDLSegmentationConversionParametersWidgetPrivate;
class vtkKSDLNode;
class vtkSegmentationConversionParameters;
class vtkSegmentationConversionPath;
class QTableWidgetItem;

/// \brief Creates one representation of a segmentation by an explicit
/// conversion: lists every conversion path from the representations the
/// segmentation holds to the target, shows and edits the parameters of the
/// selected path (stored in the segmentation's converter at once) and runs
/// the conversion.
class QTARNELSEGMENTATIONSMODULEWIDGETS_EXPORT qKSDLSegmentationConversionParametersWidget : public QWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(QString targetRepresentationName READ targetRepresentationName WRITE setTargetRepresentationName)

public:
  typedef QWidget Superclass;
  explicit qKSDLSegmentationConversionParametersWidget(QWidget* parent = nullptr);
  ~qKSDLSegmentationConversionParametersWidget() override;

  vtkKSDLNode* segmentationNode();
  QString targetRepresentationName();
  /// The path of the selected row; null when none is selected.
  vtkSegmentationConversionPath* selectedPath();
  /// The current parameter values of the selected path (empty without one).
  vtkSegmentationConversionParameters* conversionParameters();

signals:
  /// Emitted after every conversion attempt that had a segmentation node.
  void conversionDone();

public slots:
  void setSegmentationNode(vtkKSDLNode* node);
  void setTargetRepresentationName(QString representationName);

protected slots:
  void populatePathsTable();
  void populateParametersTable();
  void onParameterChanged(QTableWidgetItem* changedItem);
  void onSpecifyGeometryButtonClicked();
  void applyConversion();

protected:
  QScopedPointer<qKSDLSegmentationConversionParametersWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSegmentationConversionParametersWidget);
  Q_DISABLE_COPY(qKSDLSegmentationConversionParametersWidget);
};

#endif
