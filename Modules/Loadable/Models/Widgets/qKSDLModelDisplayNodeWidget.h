#ifndef qKSDLModelDisplayNodeWidget_h
#define qKSDLModelDisplayNodeWidget_h

#include "qTarnelModelsModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <ctkVTKObject.h>

#include <vtkKSDLDisplayNode.h>

#include <QColor>
#include <QList>
#include <QScopedPointer>

class qKSDLModelDisplayNodeWidgetPrivate;
class vtkKSDLModelDisplayNode;
class vtkKSDLNode;
class vtkKSDLScene;

/// \brief Editor of how models and folders of models look: visibility,
/// colour, opacity and views; 3D representation, visible sides, clipping
/// and material; slice display; scalar colouring.
///
/// The widget is given a selection of subject hierarchy items. It shows the
/// display node of the first one (a model's display node, or a folder's
/// display node) and writes every edit to the display nodes of all selected
/// items. It never owns a node.
class QTARNELMODELSMODULEWIDGETS_EXPORT qKSDLModelDisplayNodeWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool clippingConfigurationButtonVisible READ clippingConfigurationButtonVisible WRITE
      setClippingConfigurationButtonVisible)

public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLModelDisplayNodeWidget(QWidget* parent = nullptr);
  ~qKSDLModelDisplayNodeWidget() override;

  /// The shown display node when it is a model display node, else null.
  vtkKSDLModelDisplayNode* ksdlModelDisplayNode() const;
  /// The shown display node (any class, for example a folder display node).
  vtkKSDLDisplayNode* ksdlDisplayNode() const;

  /// The first current item, or the subject hierarchy's invalid item ID.
  vtkIdType currentSubjectHierarchyItemID() const;
  QList<vtkIdType> currentSubjectHierarchyItemIDs() const;

  /// States of the controls (not of the node).
  bool visibility() const;
  bool clipping() const;
  bool sliceIntersectionVisible() const;
  int sliceIntersectionThickness() const;
  double sliceIntersectionOpacity() const;

  bool clippingConfigurationButtonVisible() const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* newScene) override;

  /// Same as setKSDLDisplayNode.
  void setKSDLModelDisplayNode(vtkKSDLModelDisplayNode* node);
  /// The node when it is a model display node, else none.
  void setKSDLModelDisplayNode(vtkKSDLNode* node);
  void setKSDLDisplayNode(vtkKSDLDisplayNode* displayNode);

  void setCurrentSubjectHierarchyItemID(vtkIdType currentItemID);
  void setCurrentSubjectHierarchyItemIDs(QList<vtkIdType> currentItemIDs);

  void setVisibility(bool visible);
  void setClipping(bool clip);
  void setSliceIntersectionVisible(bool visible);
  /// 0 intersection, 1 projection, 2 distance-encoded projection.
  void setSliceDisplayMode(int mode);
  void setSliceIntersectionThickness(int thickness);
  void setSliceIntersectionOpacity(double opacity);
  void setDistanceToColorNode(vtkKSDLNode* colorNode);
  /// 0 points, 1 wireframe, 2 surface, 3 surface with edges.
  void setRepresentation(int index);
  void setPointSize(double size);
  void setLineWidth(double width);
  /// 0 all, 1 front-facing, 2 back-facing.
  void setShowFaces(int index);
  void setColor(QColor color);
  void setBackfaceHueOffset(double newOffset);
  void setBackfaceSaturationOffset(double newOffset);
  void setBackfaceBrightnessOffset(double newOffset);
  void setOpacity(double opacity);
  /// Sets the edge flag of the material property only (no node changes).
  void setEdgeVisibility(bool visible);
  void setEdgeColor(QColor color);
  void setLighting(bool lighting);
  /// 0 flat, 1 Gouraud, 2 Phong, 3 PBR.
  void setInterpolation(int mode);
  void setClippingConfigurationButtonVisible(bool visible);

Q_SIGNALS:
  void scalarRangeModeValueChanged(vtkKSDLDisplayNode::ScalarRangeFlagType value);
  void displayNodeChanged();
  void clippingToggled(bool);
  void clippingConfigurationButtonClicked();

protected Q_SLOTS:
  void updateWidgetFromKSDL();
  void updateDisplayNodesFromProperty();
  /// Lets the shown display node go when it leaves the scene (deleted with
  /// its model, scene closed), so no control shows or edits a node gone.
  void onNodeRemoved(vtkObject* scene, vtkObject* node);

protected:
  QScopedPointer<qKSDLModelDisplayNodeWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLModelDisplayNodeWidget);
  Q_DISABLE_COPY(qKSDLModelDisplayNodeWidget);
};

#endif
