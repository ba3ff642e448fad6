#ifndef qTarnelSegmentEditorPaintEffect_h
#define qTarnelSegmentEditorPaintEffect_h

#include "qTarnelSegmentEditorAbstractLabelEffect.h"

class QFrame;
class qTarnelSegmentEditorPaintEffectPrivate;

/// \brief The "Paint" effect: a round brush dragged over slice views (and, on
/// request, over the surfaces of 3D views) adds the voxels it covers to the
/// selected segment.
///
/// The brush is a cylinder one slice thick in slice views and a sphere in 3D
/// views (or everywhere with "BrushSphere"). A stroke collects world points
/// (thinned on screen and filled in along fast drags); with delayed paint
/// (the default) it is written once, on release, by stamping the brush's
/// stencil at every point into the modifier labelmap. Brush, stroke feedback
/// and parameters are shared with the Erase effect, which is this class with
/// its always-erase flag set.
class QTARNELSEGMENTATIONSEDITOREFFECTS_EXPORT qTarnelSegmentEditorPaintEffect
  : public qTarnelSegmentEditorAbstractLabelEffect
{
  Q_OBJECT
  Q_PROPERTY(double minimumPaintPointDistance READ minimumPaintPointDistance WRITE setMinimumPaintPointDistance)
  Q_PROPERTY(bool delayedPaint READ delayedPaint WRITE setDelayedPaint)

public:
  typedef qTarnelSegmentEditorAbstractLabelEffect Superclass;
  explicit qTarnelSegmentEditorPaintEffect(QObject* parent = nullptr);
  ~qTarnelSegmentEditorPaintEffect() override;

  QIcon icon() override;
  Q_INVOKABLE const QString helpText() const override;
  qTarnelSegmentEditorAbstractEffect* clone() override;
  void deactivate() override;
  void setupOptionsFrame() override;
  bool processInteractionEvents(vtkRenderWindowInteractor* callerInteractor, unsigned long eid,
    qKSDLWidget* viewWidget) override;
  void processViewNodeEvents(vtkKSDLAbstractViewNode* callerViewNode, unsigned long eid,
    qKSDLWidget* viewWidget) override;
  void setKSDLDefaults() override;
  void referenceGeometryChanged() override;
  void masterVolumeNodeChanged() override {}
  void layoutChanged() override {}
  void cleanup() override {}

  /// On-screen distance (pixels) a drag must cover before it adds a point.
  Q_INVOKABLE double minimumPaintPointDistance();
  Q_INVOKABLE bool delayedPaint();

  /// Stamps the brush at every stroke point into \a labelmap (which has the
  /// modifier labelmap's axes and spacing); returns the changed extent as
  /// six ints (the empty extent 0, -1, 0, -1, 0, -1 without stroke points).
  Q_INVOKABLE QList<int> paintBrushesIntoLabelmap(vtkOrientedImageData* labelmap, qKSDLWidget* viewWidget);
  /// Removes the brush from every view and forgets the stroke.
  Q_INVOKABLE void clearBrushes();
  Q_INVOKABLE QFrame* paintOptionsFrame();
  Q_INVOKABLE void setColorSmudgeCheckboxVisible(bool show);
  /// Writes the current stroke into the selected segment.
  Q_INVOKABLE virtual void paintApply(qKSDLWidget* viewWidget);

public slots:
  void updateGUIFromKSDL() override;
  void updateKSDLFromGUI() override;
  void setMinimumPaintPointDistance(double dist);
  void setDelayedPaint(bool delayed);

protected:
  /// Every stroke removes (the Erase effect).
  bool m_AlwaysErase{ false };
  /// The current stroke removes instead of adding.
  bool m_EraseStroke{ false };

  QScopedPointer<qTarnelSegmentEditorPaintEffectPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSegmentEditorPaintEffect);
  Q_DISABLE_COPY(qTarnelSegmentEditorPaintEffect);
};

#endif
