#ifndef vtkTarnelMarkupsWidget_h
#define vtkTarnelMarkupsWidget_h

#include "vtkTarnelMarkupsModuleVTKWidgetsExport.h"

#include "vtkKSDLAbstractWidget.h"

#include <vtkVector.h>
#include <vtkVectorOperators.h>

#include <string>
#include <vector>

class vtkKSDLAbstractViewNode;
class vtkKSDLMarkupsDisplayNode;
class vtkKSDLMarkupsNode;
class vtkKSDLSliceNode;
class vtkPolyData;
class vtkProp;
class vtkRenderer;
class vtkTarnelMarkupsInteractionWidget;
class vtkTextProperty;

/// \brief Draws one markups node in one view and carries out what the mouse
/// does to it there.
///
/// A widget is made for each markups display node shown in a view, from the
/// prototype registered for the node's markups type (NewInstance). It draws
/// in the view's renderer:
/// - in a 3D view (renderer in world coordinates): the control points as
///   glyphs, their labels and the properties label (name and measurements),
///   the lines of the type (line, arms and arc of an angle, curve), its
///   surfaces (closed-curve fill, plane, box) and outlines;
/// - in a slice view (renderer in the slice's XY pixel coordinates): the
///   control points lying in the slice (within half a slice spacing of it)
///   and, with slice projection on, the others projected onto it (outlined
///   when behind the slice); the lines projected onto the slice, fading with
///   their distance from it; where surfaces (planes, boxes) cut the slice.
/// The interaction handles, when they are switched on, are drawn and
/// dragged by the widget's interaction widget
/// (vtkTarnelMarkupsInteractionWidget), which the markups widget owns, keeps
/// in its view and rebuilds with itself. The default one is made the first
/// time the handles are shown in the view, or when it is asked for
/// (GetInteractionWidget, GetHandlePolyData).
///
/// Sizes relative to the view (glyph scale, text scale, handle scale) are
/// percentages of the view height; absolute sizes (glyph size, line
/// diameter) are millimetres.
///
/// Picking and interaction work in display coordinates (the interactor's
/// event positions): FindComponent tells which part of the markup is near a
/// position (control point, handle, line) and how far; the Start, Continue
/// and End interaction calls move control points, translate the whole
/// markup, or pass the drag of a handle to the interaction widget.
///
/// Subclasses give the geometry of their type through the Build* hooks, and
/// what the handles do to it: the interaction frame, whether it turns and
/// resizes, its scale grips and the Apply* operations. A type that draws more than the
/// markup makes a representation for the view in CreateDefaultRepresentation
/// (a vtkTarnelMarkupsWidgetRepresentation, as vtkTarnelLineWidget does): it
/// goes into the view's renderer with the widget's props and is updated
/// after every rebuild.
class VTKTARNELMARKUPSMODULEVTKWIDGETS_EXPORT vtkTarnelMarkupsWidget : public vtkKSDLAbstractWidget
{
public:
  vtkTypeMacro(vtkTarnelMarkupsWidget, vtkKSDLAbstractWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Parts of a markup, as reported to views' context menus and handles.
  enum Components
  {
    ComponentNone = 0,
    ComponentControlPoint = 1,
    ComponentCenterPoint = 2,
    ComponentLine = 3,
    ComponentPlane = 4,
    ComponentRotationHandle = 5,
    ComponentTranslationHandle = 6,
    ComponentScaleHandle = 7,
    ComponentROI = 8
  };

  /// Whether this widget type draws \a node (the default: any markups node).
  virtual bool CanManage(vtkKSDLMarkupsNode* node);

  /// A new widget of this one's class (the object factory's override of the
  /// class when there is one).
  VTK_NEWINSTANCE
  vtkTarnelMarkupsWidget* CreateInstance() const override;

  /// Makes the representation of the view of \a viewNode (a slice node for
  /// slice views; none for 3D views and without a view node) for
  /// \a displayNode, drawing in \a renderer: the widget takes \a renderer
  /// and the representation, which gets the view node and the display node
  /// and is updated. Called when the widget gets its view. The base makes
  /// none (the widget's props draw the markup).
  virtual void CreateDefaultRepresentation(vtkKSDLMarkupsDisplayNode* displayNode, vtkKSDLAbstractViewNode* viewNode,
    vtkRenderer* renderer);
  /// The representation gets this widget as the one that draws its markup.
  void SetRepresentation(vtkKSDLAbstractWidgetRepresentation* representation) override;

  /// The markups node and the display node drawn.
  void SetNodes(vtkKSDLMarkupsNode* markupsNode, vtkKSDLMarkupsDisplayNode* displayNode);
  vtkKSDLMarkupsNode* GetMarkupsNode() const;
  vtkKSDLMarkupsDisplayNode* GetMarkupsDisplayNode() const;

  /// The view: its renderer and its view node (a slice node makes the widget
  /// draw in 2D). The widget's props are added to the renderer; a null
  /// renderer removes them.
  void SetView(vtkRenderer* renderer, vtkKSDLAbstractViewNode* viewNode);
  vtkRenderer* GetRenderer() const override;
  /// The view's renderer, the view node kept.
  void SetRenderer(vtkRenderer* renderer) override;
  vtkKSDLAbstractViewNode* GetViewNode() const;
  vtkKSDLSliceNode* GetSliceNode() const;
  bool Is2D() const;

  /// Half the spacing between slices of the view (mm): control points
  /// within this distance of the slice are drawn as in the slice.
  void SetSliceTolerance(double tolerance);
  double GetSliceTolerance() const;

  /// Rebuilds everything from the nodes and the view.
  void UpdateFromKSDL();
  /// Refreshes what depends on the camera and the view size (3D sizes,
  /// label positions); cheap when nothing changed since the last call.
  void UpdateViewDependent();

  /// Whether anything of the markup is drawn in this view.
  bool IsVisibleInView();
  /// Whether the markup can be edited in the views (list not locked).
  bool IsInteractive();

  /// The part of the markup nearest to the display position \a position
  /// within picking distance: its component type and index (point index,
  /// handle axis 0..3, face) and the squared display distance. False when
  /// no part is near.
  bool FindComponent(const double position[2], int& componentType, int& componentIndex, double& distance2);

  /// The part drawn highlighted (the one under the mouse); type 0 for none.
  void SetActiveComponent(int componentType, int componentIndex);
  int GetActiveComponentType() const;
  int GetActiveComponentIndex() const;

  /// Starts moving the component at display position \a position: a control
  /// point, the whole markup (line, plane, box, centre) or a handle. False
  /// when the component cannot be moved (locked list or point).
  bool StartInteraction(int componentType, int componentIndex, const double position[2]);
  /// Follows the mouse to \a position. With \a snapPosition (3D views: the
  /// point picked on a surface under the mouse), a dragged control point is
  /// put there.
  void ContinueInteraction(const double position[2], const double* snapPosition = nullptr);
  void EndInteraction();
  bool IsInteracting() const;

  /// The world position under display position \a position: on the slice
  /// plane in a slice view (offset from it by \a reference's distance when
  /// given); in a 3D view on the plane facing the camera through
  /// \a reference (the focal point when null).
  void DisplayToWorld(const double position[2], const double* reference, double world[3]);
  /// Display position of a world position.
  void WorldToDisplay(const double world[3], double display[2]);

  /// Millimetres per display pixel around \a world (slice views: the slice's
  /// pixel size).
  double GetWorldPerPixel(const double* world = nullptr);
  /// Glyph diameter in millimetres around \a world.
  double GetGlyphDiameterWorld(const double* world = nullptr);

  /// Sets up a point placed in this view (new control point \a n): planes
  /// placed by their first point take the view's normal.
  virtual void OnControlPointPlaced(int n);

  // ---- Test and manager access to what is drawn ---------------------------
  /// Display positions of the control points drawn (point index order) and
  /// their indices; projected points included.
  void GetDrawnControlPoints(std::vector<int>& indices, std::vector<vtkVector2d>& displayPositions);
  /// Number of line vertices drawn (3D lines or 2D projections).
  int GetNumberOfDrawnLinePoints();
  /// Slice views: the XY positions where the markup's lines and curves
  /// cross the slice, as marked (none unless the display node shows them).
  void GetDrawnSliceCrossings(std::vector<vtkVector2d>& xy);
  /// The polydata of the drawn lines (world in 3D, XY in 2D).
  vtkPolyData* GetLinePolyData();
  /// The drawn surfaces (3D) or slice cuts (2D).
  vtkPolyData* GetFillPolyData();
  /// The drawn outlines of surfaces (3D) or of their cut (2D).
  vtkPolyData* GetOutlinePolyData();
  /// The drawn handle lines, empty while handles are off (those of the
  /// interaction widget).
  vtkPolyData* GetHandlePolyData();

  /// The interaction widget that draws and drags the handles of this
  /// widget's markup in its view; a vtkTarnelMarkupsInteractionWidget is
  /// made when none was set. Setting one takes it into this widget's view
  /// (and out of any other markups widget's).
  vtkTarnelMarkupsInteractionWidget* GetInteractionWidget();
  void SetInteractionWidget(vtkTarnelMarkupsInteractionWidget* interactionWidget);
  /// The direction markers drawn (none unless the display node shows them
  /// in this kind of view): their centres and the unit directions they
  /// point in, world coordinates in 3D views, XY pixels in slice views.
  void GetDrawnDirectionMarkers(std::vector<vtkVector3d>& centers, std::vector<vtkVector3d>& directions);
  /// The drawn direction markers (cones in 3D, triangles in 2D).
  vtkPolyData* GetDirectionMarkerPolyData();
  /// Text of the properties label ("" when hidden).
  const char* GetPropertiesLabelText();
  /// The labels drawn and their display positions (the lower left corner of
  /// the text): the control points' labels in point order, then the
  /// properties label.
  void GetDrawnLabels(std::vector<std::string>& texts, std::vector<vtkVector2d>& displayPositions);
  /// The style the labels are drawn in (null before a label was drawn).
  vtkTextProperty* GetLabelTextProperty();

  /// The drawing the markups widgets of \a renderer share (the glyphs of
  /// their control points and their labels, put together at the start of
  /// each render), made now and kept while the returned object lives. A
  /// displayable manager keeps it for its view: made while the view renders
  /// (by the first widget to draw there), it would miss that render.
  VTK_NEWINSTANCE
  static vtkObject* NewViewDrawing(vtkRenderer* renderer);

  /// One polyline in world coordinates.
  struct Polyline
  {
    std::vector<vtkVector3d> Points;
    bool Closed = false;
  };

  /// An interaction handle: its kind (rotation, translation or scale
  /// component), its index (axis 0..2, 3 for the view plane; faces for
  /// scaling) and the world polyline drawn and picked.
  struct Handle
  {
    int Type = ComponentNone;
    int Index = -1;
    Polyline Line;
    vtkVector3d Tip;
    double Color[3] = { 1.0, 1.0, 1.0 };
  };

protected:
  vtkTarnelMarkupsWidget();
  ~vtkTarnelMarkupsWidget() override;

  // ---- Hooks of the types ------------------------------------------------
  /// World polylines drawn as the markup's lines (in slice views projected
  /// onto the slice). The base draws none.
  virtual void BuildLines(std::vector<Polyline>& lines);
  /// World surfaces (triangles, appended to \a surface) and outlines of a 3D
  /// view. The base draws none.
  virtual void BuildSurfaces(vtkPolyData* surface, std::vector<Polyline>& outlines);
  /// Cut of the markup's surfaces by the slice plane (origin, unit normal;
  /// world): closed outlines, filled when \a filled is set. The base has none.
  virtual void BuildSliceCut(const double origin[3], const double normal[3], std::vector<Polyline>& outlines,
    bool& filled);
  /// Origin and axes of the interaction handles (world); false when the
  /// markup has no placed point. The base: centroid and world axes.
  virtual bool GetInteractionFrame(double origin[3], double axes[3][3]);
  /// Which handle kinds the type offers.
  virtual bool CanRotate() { return true; }
  virtual bool CanScale() { return false; }
  /// Scale handles of the type (base: none).
  virtual void BuildScaleHandles(const double origin[3], const double axes[3][3], double length,
    std::vector<Handle>& handles);
  /// Rotates the markup by \a angle (radians) about \a axis through \a center (world).
  virtual void ApplyRotation(const double center[3], const double axis[3], double angle);
  /// Translates the markup by \a delta (world).
  virtual void ApplyTranslation(const double delta[3]);
  /// Moves scale handle \a index to \a world (the markup is resized).
  virtual void ApplyScale(int index, const double world[3]);
  /// Whether the type's lines run in a direction that markers can show
  /// (lines and curves: from the first point to the last). The base: no.
  virtual bool HasDirection();
  /// Whether direction markers are drawn in this view: the type has a
  /// direction and the display node shows its markers in this kind of view.
  bool ShowsDirectionMarkers();
  /// Fills the direction markers of a 3D view along \a lines (world):
  /// arrow heads \a height long, spaced by the display node's spacing scale
  /// times the height, pointing forward or back as it says.
  void BuildDirectionMarkers(const std::vector<Polyline>& lines, double height, bool flat);
  /// Called when the widget gets its view (renderer and view node), before
  /// the props are added to the renderer: the base makes the view's
  /// representation (CreateDefaultRepresentation).
  virtual void OnViewChanged();
  /// Props added to the view's renderer with the widget's and removed with
  /// them: the base gives the representation.
  virtual void GetAdditionalProps(std::vector<vtkProp*>& props);
  /// Called after every rebuild (UpdateFromKSDL) and, in 3D views, after
  /// every view-dependent update: the base updates the representation.
  virtual void UpdateAdditionalProps();
  /// Whether the whole markup can be moved by dragging its lines or body.
  virtual bool CanTranslateByLine() { return true; }

  /// World positions of the placed (defined or preview) control points and
  /// their indices.
  void GetPlacedPointsWorld(std::vector<vtkVector3d>& points, std::vector<int>* indices = nullptr);
  /// The component a drag of the markup's lines or body reports (line,
  /// plane, box).
  virtual int GetBodyComponentType();

  /// The drawing of each kind of view, from the geometry of the last rebuild.
  void UpdateView2D();
  void UpdateView3D();
  /// The glyphs of the points drawn in the plane of the view (slice views, or
  /// glyph types that are plane shapes in 3D views), at viewport positions.
  void FillGlyphs2D(const std::vector<vtkVector2d>& viewport, const std::vector<bool>& outlined,
    const std::vector<double>& opacityScale, double glyphPixels);
  void UpdateLabels(double glyphPixels);
  /// Rebuilds the interaction widget's handles (made when the display shows
  /// handles and the markup offers them in this view).
  void UpdateHandles();
  /// Whether the last rebuild offers handles in this view: the markup is
  /// shown and, in a slice view, seen in the slice (a point in it, or a
  /// surface cut by it).
  bool OffersHandles() const;

  class vtkInternal;
  vtkInternal* Internal;

  // The handles read the interaction frame and apply what they do through
  // the type's hooks.
  friend class vtkTarnelMarkupsInteractionWidget;

private:
  vtkTarnelMarkupsWidget(const vtkTarnelMarkupsWidget&) = delete;
  void operator=(const vtkTarnelMarkupsWidget&) = delete;
};

#endif
