#ifndef qKSDLDisplayNodeWidget_h
#define qKSDLDisplayNodeWidget_h

#include "qKSDLWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QWidget>

class vtkKSDLDisplayNode;
class vtkKSDLNode;
class qKSDLDisplayNodeWidgetPrivate;

/// \brief Editor of the properties every display node has: visibility, the
/// views it shows in, selection, clipping, 3D and slice intersection
/// visibility, slice intersection thickness and opacity, and the surface
/// look through a property editor.
///
/// The surface look is edited on a vtkProperty owned by the widget: node
/// changes are copied into it, its changes are copied back into the node
/// (in one modified event). Showing a node never writes to it: a value the
/// controls cannot show (a thickness above 10) stays as the node has it
/// until the user edits it.
class QKSDLWIDGETS_EXPORT qKSDLDisplayNodeWidget : public QWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef QWidget Superclass;
  explicit qKSDLDisplayNodeWidget(QWidget* parent = nullptr);
  ~qKSDLDisplayNodeWidget() override;

  vtkKSDLDisplayNode* ksdlDisplayNode() const;

  /// The values the controls show.
  bool visibility() const;
  bool selected() const;
  bool clipping() const;
  bool threeDVisible() const;
  bool sliceIntersectionVisible() const;
  int sliceIntersectionThickness() const;
  double sliceIntersectionOpacity() const;

public Q_SLOTS:
  void setKSDLDisplayNode(vtkKSDLDisplayNode* node);
  /// A node that is not a display node counts as none.
  void setKSDLDisplayNode(vtkKSDLNode* node);
  /// Edits the first display node of a displayable node.
  void setKSDLDisplayableNode(vtkKSDLNode* node);

  void setVisibility(bool visible);
  void setSelected(bool selected);
  void setClipping(bool clipping);
  void setThreeDVisible(bool visible);
  void setSliceIntersectionVisible(bool visible);
  void setSliceIntersectionThickness(int thickness);
  void setSliceIntersectionOpacity(double opacity);

  void setVisibilityVisible(bool visible);
  void setSelectedVisible(bool visible);
  void setClippingVisible(bool visible);
  void setThreeDVisibleVisible(bool visible);
  void setSliceIntersectionVisibleVisible(bool visible);
  void setSliceIntersectionThicknessVisible(bool visible);
  void setSliceIntersectionOpacityVisible(bool visible);

protected Q_SLOTS:
  void updateWidgetFromKSDL();
  void updateNodeFromProperty();

protected:
  QScopedPointer<qKSDLDisplayNodeWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLDisplayNodeWidget);
  Q_DISABLE_COPY(qKSDLDisplayNodeWidget);
};

#endif
