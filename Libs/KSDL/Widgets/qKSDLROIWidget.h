#ifndef qKSDLROIWidget_h
#define qKSDLROIWidget_h

#include "qKSDLWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QWidget>

class vtkKSDLNode;
class vtkKSDLROINode;
class qKSDLROIWidgetPrivate;

/// \brief Editor of a box-shaped region of interest (vtkKSDLROINode): one
/// range per patient axis (L-R, P-A, I-S, quantity "length"), the box's
/// visibility and its interactive mode.
///
/// Showing a node writes nothing back to it: a box that lies outside the
/// ranges is shown clamped and kept as it is until the user edits it.
class QKSDLWIDGETS_EXPORT qKSDLROIWidget : public QWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef QWidget Superclass;
  explicit qKSDLROIWidget(QWidget* parent = nullptr);
  ~qKSDLROIWidget() override;

  /// The node edited (null when none).
  vtkKSDLROINode* ksdlROINode() const;

  /// Sets the bounds (not the values) of the three ranges.
  void setExtent(double min, double max);

public Q_SLOTS:
  /// Edits \a node (null: none); the widget is enabled exactly with a node.
  void setKSDLROINode(vtkKSDLROINode* node);
  /// The same for any node; a node that is no ROI node counts as none.
  void setKSDLROINode(vtkKSDLNode* node);
  /// The node's visibility (the box drawn in the views).
  void setDisplayClippingBox(bool visible);
  /// The node's interactive mode (the box follows handle drags at once).
  void setInteractiveMode(bool interactive);

protected Q_SLOTS:
  /// Node to widget.
  void onKSDLNodeModified();
  /// Widget to node: centre and half sizes from the three ranges, in one
  /// modified event.
  void updateROI();

protected:
  QScopedPointer<qKSDLROIWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLROIWidget);
  Q_DISABLE_COPY(qKSDLROIWidget);
};

#endif
