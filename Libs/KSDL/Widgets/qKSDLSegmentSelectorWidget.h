/*
 * Declares the public face of a segment picker whose state sits behind a private pointer, so
 * callers see plain getters, slots and signals. A choice can be set from code by node, node ID or
 * segment ID, and changes are announced by signals for the node, the single segment and the ticked
 * list. The getters are invokable and the options are properties, so both can also be reached
 * through Qt's meta-object system.
 */
#ifndef qKSDLSegmentSelectorWidget_h
#define qKSDLSegmentSelectorWidget_h

#include "qKSDLWidget.h"

#include <ctkVTKObject.h>

class vtkKSDLNode;
class qKSDLSegmentSelectorWidgetPrivate;

/// \brief Picks a segmentation node and one segment of it (or several, with
/// check boxes), following the segmentation's segment events.
class QKSDLWIDGETS_EXPORT qKSDLSegmentSelectorWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool noneEnabled READ noneEnabled WRITE setNoneEnabled)
  Q_PROPERTY(bool editEnabled READ editEnabled WRITE setEditEnabled)
  Q_PROPERTY(
    bool segmentationNodeSelectorVisible READ segmentationNodeSelectorVisible WRITE setSegmentationNodeSelectorVisible)
  Q_PROPERTY(bool multiSelection READ multiSelection WRITE setMultiSelection)
  Q_PROPERTY(bool horizontalLayout READ horizontalLayout WRITE setHorizontalLayout)
  Q_PROPERTY(bool selectNodeUponCreation READ selectNodeUponCreation WRITE setSelectNodeUponCreation)

public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLSegmentSelectorWidget(QWidget* parent = nullptr);
  // Needs an out-of-line definition: QScopedPointer deletes the private object here, and that
  // class is only forward declared in this header.
  ~qKSDLSegmentSelectorWidget() override;

  Q_INVOKABLE vtkKSDLNode* currentNode();
  Q_INVOKABLE QString currentNodeID();
  Q_INVOKABLE QString currentSegmentID();
  Q_INVOKABLE QStringList selectedSegmentIDs();
  Q_INVOKABLE QStringList segmentIDs();

  bool noneEnabled() const;
  void setNoneEnabled(bool enable);
  bool editEnabled() const;
  void setEditEnabled(bool enable);
  bool segmentationNodeSelectorVisible() const;
  void setSegmentationNodeSelectorVisible(bool visible);
  bool multiSelection() const;
  void setMultiSelection(bool multi);
  bool horizontalLayout() const;
  void setHorizontalLayout(bool horizontal);
  bool selectNodeUponCreation() const;
  void setSelectNodeUponCreation(bool value);

  /// The message shown instead of the segment list (for callers and tests).
  QString message() const;

Q_SIGNALS:
  // Overloaded with the bool form below, so a pointer-to-member connect must name the overload,
  // for example with qOverload.
  void currentNodeChanged(vtkKSDLNode*);
  void currentSegmentChanged(QString);
  void segmentSelectionChanged(QStringList);
  void nodeAboutToBeEdited(vtkKSDLNode* node);
  void currentNodeChanged(bool validNode);

public Q_SLOTS:
  void setCurrentNode(vtkKSDLNode* node);
  void setCurrentNodeID(const QString& nodeID);
  void setCurrentSegmentID(QString segmentID);
  // The slice controller calls this with the widget's signals blocked, to tick the visible
  // segments.
  void setSelectedSegmentIDs(QStringList segmentIDList);

protected Q_SLOTS:
  void onCurrentNodeChanged(vtkKSDLNode* node);
  void onCurrentSegmentChanged(int index);
  void onSegmentMultiSelectionChanged();
  void populateSegmentCombobox();

protected:
  QScopedPointer<qKSDLSegmentSelectorWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSegmentSelectorWidget);
  Q_DISABLE_COPY(qKSDLSegmentSelectorWidget);
};

#endif
