/*
 * Declares the state behind a paint effect: what is drawn as feedback in a view, and what is kept
 * while a stroke is painted. BrushPipeline is the common interface for showing and hiding the
 * brush and stroke actors; one variant cuts surfaces for slice views and the other shows them
 * whole in 3D views. The private effect object maps views to their pipelines, and holds one set of
 * brush sources, transforms and recorded paint points beside them.
 */
#ifndef qTarnelSegmentEditorPaintEffect_p_h
#define qTarnelSegmentEditorPaintEffect_p_h

//  This file is not part of the library's interface: it may change from one
//  version to the next.

#include "qTarnelSegmentEditorPaintEffect.h"

#include <QIcon>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <qKSDLWidget.h>

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCutter.h>
#include <vtkCylinderSource.h>
#include <vtkGlyph3D.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkPolyDataNormals.h>
#include <vtkPolyDataToImageStencil.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

// These types are named only through pointers here, so declarations are enough. The VTK classes
// held in vtkNew members need their full headers.
class QCheckBox;
class QFrame;
class QToolButton;
class qKSDLSliderWidget;
class vtkKSDLSegmentationNode;
class vtkOrientedImageData;

/// Brush and stroke feedback actors of one view.
class BrushPipeline
{
public:
  BrushPipeline() = default;
  // Pipelines are stored as BrushPipeline pointers, so deleting one through the base class needs a
  // virtual destructor to release the members of the 2D or 3D variant.
  virtual ~BrushPipeline() = default;
  virtual void SetBrushVisibility(bool visibility) = 0;
  virtual bool GetBrushVisibility() = 0;
  virtual void SetFeedbackVisibility(bool visibility) = 0;

  vtkNew<vtkTransform> WorldToSliceTransform;
  vtkNew<vtkPlane> SlicePlane;
  /// The view the actors were added to (null once it is destroyed).
  QPointer<qKSDLWidget> ViewWidget;
};

/// Outlines of the brush and of the stroke cut by the slice plane, drawn in
/// the slice view's xy coordinates.
class BrushPipeline2D : public BrushPipeline
{
public:
  BrushPipeline2D();
  void SetBrushVisibility(bool visibility) override { this->BrushActor->SetVisibility(visibility); }
  // The actor itself holds the visibility state, so there is no second flag to keep in step. Brush
  // and feedback are switched separately: one can be hidden while the other stays on screen.
  bool GetBrushVisibility() override { return this->BrushActor->GetVisibility() != 0; }
  void SetFeedbackVisibility(bool visibility) override { this->FeedbackActor->SetVisibility(visibility); }

  vtkNew<vtkActor2D> BrushActor;
  vtkNew<vtkPolyDataMapper2D> BrushMapper;
  vtkNew<vtkActor2D> FeedbackActor;
  vtkNew<vtkPolyDataMapper2D> FeedbackMapper;
  // Brush and feedback each have their own cutter and transformer, so the two outlines can be
  // updated independently.
  vtkNew<vtkCutter> BrushCutter;
  vtkNew<vtkTransformPolyDataFilter> BrushWorldToSliceTransformer;
  vtkNew<vtkCutter> FeedbackCutter;
  vtkNew<vtkTransformPolyDataFilter> FeedbackWorldToSliceTransformer;
};

/// Brush and stroke surfaces in a 3D view.
class BrushPipeline3D : public BrushPipeline
{
public:
  BrushPipeline3D();
  void SetBrushVisibility(bool visibility) override { this->BrushActor->SetVisibility(visibility); }
  bool GetBrushVisibility() override { return this->BrushActor->GetVisibility() != 0; }
  void SetFeedbackVisibility(bool visibility) override { this->FeedbackActor->SetVisibility(visibility); }

  vtkNew<vtkPolyDataMapper> BrushMapper;
  vtkNew<vtkActor> BrushActor;
  vtkNew<vtkActor> FeedbackActor;
  vtkNew<vtkPolyDataMapper> FeedbackMapper;
};

// Being a QObject with Q_OBJECT lets this private class receive signals in its own slots.
class qTarnelSegmentEditorPaintEffectPrivate : public QObject
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(qTarnelSegmentEditorPaintEffect);

protected:
  // Set once from the constructor's reference and never reseated. It is a back pointer for Q_Q,
  // not ownership.
  qTarnelSegmentEditorPaintEffect* const q_ptr;

public:
  explicit qTarnelSegmentEditorPaintEffectPrivate(qTarnelSegmentEditorPaintEffect& object);
  ~qTarnelSegmentEditorPaintEffectPrivate() override;

  void updateAbsoluteBrushDiameter();
  void updateBrushModel(qKSDLWidget* viewWidget, const double* brushPosition_World);
  bool brushPositionInWorld(qKSDLWidget* viewWidget, const int displayPosition[2], double brushPosition_World[3]);
  void paintAddPoint(qKSDLWidget* viewWidget, const double brushPosition_World[3], const double* previous_World);
  QString segmentAtPosition(qKSDLWidget* viewWidget, const double brushPosition_World[3]);
  void scaleDiameter(double scaleFactor);

  void updateBrushStencil(qKSDLWidget* viewWidget);
  void paintBrushes(vtkOrientedImageData* labelmap, qKSDLWidget* viewWidget, int updateExtent[6]);
  void paintPixels(vtkOrientedImageData* labelmap, vtkPoints* pixelPositions, int updateExtent[6]);
  void transformPointsFromWorldToIJK(vtkOrientedImageData* labelmap, vtkKSDLSegmentationNode* segmentationNode,
    vtkPoints* inputPoints_World, vtkPoints* outputPoints_IJK);

  BrushPipeline* brushForWidget(qKSDLWidget* viewWidget);
  void updateBrush(qKSDLWidget* viewWidget, BrushPipeline* pipeline);
  void updateBrushes();
  void clearBrushPipelines();
  /// Takes the pipeline's actors out of its view.
  void removePipelineActors(qKSDLWidget* viewWidget, BrushPipeline* pipeline);

public slots:
  void onDiameterUnitsClicked();
  void onDiameterValueChanged(double value);

public:
  QIcon PaintIcon;
  vtkNew<vtkCylinderSource> BrushCylinderSource;
  vtkNew<vtkSphereSource> BrushSphereSource;
  vtkNew<vtkTransformPolyDataFilter> BrushToWorldOriginTransformer;
  vtkNew<vtkTransform> BrushToWorldOriginTransform;
  vtkNew<vtkTransformPolyDataFilter> WorldOriginToWorldTransformer;
  vtkNew<vtkTransform> WorldOriginToWorldTransform;
  vtkNew<vtkPolyDataNormals> BrushPolyDataNormals;
  vtkNew<vtkTransformPolyDataFilter> WorldOriginToModifierLabelmapIjkTransformer;
  vtkNew<vtkTransform> WorldOriginToModifierLabelmapIjkTransform;
  vtkNew<vtkPolyDataToImageStencil> BrushPolyDataToStencil;
  vtkNew<vtkGlyph3D> FeedbackGlyphFilter;
  vtkNew<vtkPoints> PaintCoordinates_World;
  vtkNew<vtkPolyData> PaintCoordinates_World_PolyData;

  double MinimumPaintPointDistance2{ 0.0 };
  double InterpolationStepFraction{ 0.2 };
  double LastBrushPosition_World[3]{ 0.0, 0.0, 0.0 };
  // The origin is a valid brush position, so the zeros in LastBrushPosition_World cannot mean
  // "none yet"; this flag has to be tested first.
  bool LastBrushPositionValid{ false };

  // QMap deletes neither keys nor values, so removing an entry does not free its pipeline. A key
  // does not turn null when its view is destroyed; the pipeline's ViewWidget does, so test that
  // before using the key.
  QMap<qKSDLWidget*, BrushPipeline*> BrushPipelines;
  bool DelayedPaint{ true };
  bool IsPainting{ false };
  // Becomes null by itself when the view is destroyed, while the interaction position below keeps
  // its last value.
  QPointer<qKSDLWidget> ActiveViewWidget;
  int ActiveViewLastInteractionPosition[2]{ 0, 0 };
  int LastPaintPosition[2]{ 0, 0 };

  // The option widgets start as null, so code that may run before the options are built can test
  // for them.
  QFrame* PaintOptionsFrame{ nullptr };
  QFrame* BrushDiameterFrame{ nullptr };
  QFrame* BrushDiameterRow{ nullptr };
  qKSDLSliderWidget* BrushDiameterSlider{ nullptr };
  QToolButton* BrushDiameterRelativeToggle{ nullptr };
  QCheckBox* BrushSphereCheckbox{ nullptr };
  QCheckBox* EditIn3DViewsCheckbox{ nullptr };
  QCheckBox* ColorSmudgeCheckbox{ nullptr };
  QCheckBox* EraseAllSegmentsCheckbox{ nullptr };
  QCheckBox* BrushPixelModeCheckbox{ nullptr };
};

#endif
