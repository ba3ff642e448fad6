#ifndef qKSDLSegmentationDisplayNodeWidget_h
#define qKSDLSegmentationDisplayNodeWidget_h

#include "qTarnelSegmentationsModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <ctkVTKObject.h>

#include <QItemSelection>

class qKSDLSegmentationDisplayNodeWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLSegmentationDisplayNode;
class vtkKSDLSegmentationNode;

/// \brief Editor of how one segmentation is shown: overall visibility and
/// opacity; visibility and opacity of the slice fill, the slice outline and
/// the 3D surface for all segments and for the selected segment; slice
/// intersection thickness; the representations shown in 3D and in 2D; the
/// views; clipping; and the surface material.
///
/// The widget edits one segmentation display node, held weakly, follows its
/// modified event and writes every control change into it at once.
class QTARNELSEGMENTATIONSMODULEWIDGETS_EXPORT qKSDLSegmentationDisplayNodeWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLSegmentationDisplayNodeWidget(QWidget* parent = nullptr);
  ~qKSDLSegmentationDisplayNodeWidget() override;

  Q_INVOKABLE vtkKSDLSegmentationDisplayNode* segmentationDisplayNode();
  Q_INVOKABLE QString segmentationDisplayNodeID();
  Q_INVOKABLE QString currentSegmentID();

public slots:
  void setSegmentationDisplayNode(vtkKSDLSegmentationDisplayNode* node);
  /// Edits the node's segmentation display node (none when it has none).
  void setSegmentationNode(vtkKSDLSegmentationNode* node);
  /// The segment shown in the selected-segment section.
  void setCurrentSegmentID(QString segmentID);

  void updateWidgetFromKSDL();
  void populate3DRepresentationsCombobox();
  void populate2DRepresentationsCombobox();

  void onVisibilityChanged(int state);
  void onOpacityChanged(double opacity);
  void onVisibilitySliceFillChanged(int state);
  void onVisibilitySliceOutlineChanged(int state);
  void onVisibility3DChanged(int state);
  void onOpacitySliceFillChanged(double opacity);
  void onOpacitySliceOutlineChanged(double opacity);
  void onOpacity3DChanged(double opacity);
  void onSliceIntersectionThicknessChanged(int thickness);
  void onRepresentation3DChanged(int index);
  void onRepresentation2DChanged(int index);
  void onSegmentVisibilitySliceFillChanged(int state);
  void onSegmentVisibilitySliceOutlineChanged(int state);
  void onSegmentVisibility3DChanged(int state);
  void onSegmentOpacitySliceFillChanged(double opacity);
  void onSegmentOpacitySliceOutlineChanged(double opacity);
  void onSegmentOpacity3DChanged(double opacity);
  void onEnableClippingChanged(int state);
  void onEnableCappingChanged(int state);
  void onCappingOpacityChanged(double opacity);
  void onClipNodeChanged(vtkKSDLNode* node);
  /// Copies the edited surface material into the node (one modification).
  void onMaterialPropertiesChanged();
  /// Shows the first selected segment of the sending segments table view.
  void onSegmentSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

protected:
  QScopedPointer<qKSDLSegmentationDisplayNodeWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSegmentationDisplayNodeWidget);
  Q_DISABLE_COPY(qKSDLSegmentationDisplayNodeWidget);
};

#endif
