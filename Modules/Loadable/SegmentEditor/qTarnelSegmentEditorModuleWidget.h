#ifndef qTarnelSegmentEditorModuleWidget_h
#define qTarnelSegmentEditorModuleWidget_h

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>

class qKSDLSegmentEditorWidget;
class qTarnelSegmentEditorModuleWidgetPrivate;
class vtkKSDLSegmentEditorNode;
class vtkObject;

/// \brief Panel of the Segment Editor module: the segment editor widget,
/// bound to the scene's segment editor parameter node.
///
/// The parameter node is the scene's singleton of tag "SegmentEditor"
/// (made when the scene has none, found again after a scene is closed or
/// loaded), so that the choices of the panel are saved with the scene and
/// scripts find them. Entering the panel without a segmentation chosen
/// picks the scene's first segmentation, or makes one when the scene holds
/// a volume to segment, and takes the volume shown in the red slice view
/// (else the first volume) as the source volume. While the panel is
/// entered its keyboard shortcuts are installed; leaving it deactivates the
/// active effect, so that the views get their own mouse handling back.
class qTarnelSegmentEditorModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelSegmentEditorModuleWidget(QWidget* parent = nullptr);
  ~qTarnelSegmentEditorModuleWidget() override;

  void enter() override;
  void exit() override;

  /// A segmentation becomes the edited one (with role "SegmentID" the
  /// context names the segment to select); a segment editor node becomes
  /// the parameter node.
  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;
  /// 0.9 for a segment editor node, 0.4 for a segmentation (the
  /// Segmentations module edits those first), 0 otherwise.
  double nodeEditable(vtkKSDLNode* node) override;

  /// The segment editor widget of the panel (null before setup).
  Q_INVOKABLE qKSDLSegmentEditorWidget* editor() const;
  /// The parameter node the editor is bound to.
  Q_INVOKABLE vtkKSDLSegmentEditorNode* parameterNode() const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene) override;

protected Q_SLOTS:
  /// Binds the editor to the scene's parameter node again (after a scene is
  /// closed, loaded or restored).
  void onSceneChanged();

protected:
  void setup() override;

  QScopedPointer<qTarnelSegmentEditorModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSegmentEditorModuleWidget);
  Q_DISABLE_COPY(qTarnelSegmentEditorModuleWidget);
};

#endif
