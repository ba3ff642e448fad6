#ifndef qKSDLClipNodeWidget_h
#define qKSDLClipNodeWidget_h

#include "qKSDLWidget.h"

#include <ctkVTKObject.h>

class vtkKSDLClipNode;
class vtkKSDLNode;
class qKSDLClipNodeWidgetPrivate;

/// \brief Editor of a clip node: the clip type (union or intersection of the
/// kept spaces) and one row per clipping node, with whether it clips and
/// which side remains, plus an empty row that adds a clipping node.
///
/// Rows are rebuilt only when the clip node's list and the rows disagree.
/// A row's off/positive/negative choice goes to the row's own node (by ID).
class QKSDLWIDGETS_EXPORT qKSDLClipNodeWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLClipNodeWidget(QWidget* parent = nullptr);
  ~qKSDLClipNodeWidget() override;

  vtkKSDLClipNode* ksdlClipNode() const;

  /// 0 intersection, 1 union (written to the node; nothing without one).
  void setClipType(int type);
  /// 1 when "Union" is checked, else 0.
  int clipType() const;

  /// 0 off, 1 positive side, 2 negative side; 0 without a clip node.
  int clipState(vtkKSDLNode* node) const;
  int clipState(const char* nodeID) const;
  void setClipState(vtkKSDLNode* node, int state);
  void setClipState(const char* nodeID, int state);

public Q_SLOTS:
  void setKSDLClipNode(vtkKSDLClipNode* node);
  /// A node that is not a clip node counts as none.
  void setKSDLClipNode(vtkKSDLNode* node);

protected Q_SLOTS:
  void updateWidgetFromKSDL();
  void updateKSDLFromWidget();
  void updateClippingNodeFrame();
  void updateClippingNodeFromWidget();
  void updateNodeClipType();

protected:
  /// True when the rows no longer match the clip node's clipping nodes.
  bool needToUpdateClippingNodeFrame() const;

  QScopedPointer<qKSDLClipNodeWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLClipNodeWidget);
  Q_DISABLE_COPY(qKSDLClipNodeWidget);
};

#endif
