/*
 * Declares a Qt widget whose settings can be driven from C++, from Qt's property system and from
 * signal connections. Each property names a getter and a setter, and the setters are public slots,
 * so all three routes end in the same functions. Callers hand in a scene, a current node and the
 * interaction and selection nodes through slots, and read the nodes back through invokable
 * getters. State sits behind an opaque private object, which keeps this header down to forward
 * declarations.
 */
#ifndef qTarnelMarkupsPlaceWidget_h
#define qTarnelMarkupsPlaceWidget_h

#include "qTarnelMarkupsModuleWidgetsExport.h"

#include <qTarnelWidget.h>

#include <QColor>
#include <QScopedPointer>

// These types appear here only as pointers, so forward declarations are enough; a caller that
// dereferences a returned pointer must include the matching header itself.
class QToolButton;
class qTarnelMarkupsPlaceWidgetPrivate;
class vtkKSDLInteractionNode;
class vtkKSDLMarkupsFiducialNode;
class vtkKSDLMarkupsNode;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkKSDLSelectionNode;

/// \brief A compact row of four buttons bound to one markups node: its colour,
/// place mode (with the place-multiple option), delete (with the unset and
/// delete-all options) and more (visibility, lock, point-number lock).
class QTARNELMARKUPSMODULEWIDGETS_EXPORT qTarnelMarkupsPlaceWidget : public qTarnelWidget
{
  Q_OBJECT
  Q_ENUMS(PlaceMultipleMarkupsType)
  Q_PROPERTY(bool buttonsVisible READ buttonsVisible WRITE setButtonsVisible)
  Q_PROPERTY(bool deleteAllControlPointsOptionVisible READ deleteAllControlPointsOptionVisible WRITE
      setDeleteAllControlPointsOptionVisible)
  Q_PROPERTY(bool unsetLastControlPointOptionVisible READ unsetLastControlPointOptionVisible WRITE
      setUnsetLastControlPointOptionVisible)
  Q_PROPERTY(bool unsetAllControlPointsOptionVisible READ unsetAllControlPointsOptionVisible WRITE
      setUnsetAllControlPointsOptionVisible)
  Q_PROPERTY(PlaceMultipleMarkupsType placeMultipleMarkups READ placeMultipleMarkups WRITE setPlaceMultipleMarkups)
  Q_PROPERTY(QColor nodeColor READ nodeColor WRITE setNodeColor)
  Q_PROPERTY(QColor defaultNodeColor READ defaultNodeColor WRITE setDefaultNodeColor)
  Q_PROPERTY(bool currentNodeActive READ currentNodeActive WRITE setCurrentNodeActive)
  Q_PROPERTY(bool placeModeEnabled READ placeModeEnabled WRITE setPlaceModeEnabled)
  Q_PROPERTY(bool placeModePersistency READ placeModePersistency WRITE setPlaceModePersistency)
  Q_PROPERTY(
    bool deleteAllMarkupsOptionVisible READ deleteAllMarkupsOptionVisible WRITE setDeleteAllMarkupsOptionVisible)

public:
  typedef qTarnelWidget Superclass;
  // With a non-null parent, Qt's parent-child ownership deletes the widget together with the
  // parent.
  explicit qTarnelMarkupsPlaceWidget(QWidget* parent = nullptr);
  // Must be defined where qTarnelMarkupsPlaceWidgetPrivate is a complete type, because destroying
  // d_ptr deletes that object; defaulting it here would break the build.
  ~qTarnelMarkupsPlaceWidget() override;

  // The values are visible through the property system as integers, so renumbering changes
  // behaviour for callers that pass numbers: setProperty("placeMultipleMarkups", 3) calls
  // setPlaceMultipleMarkups with ForcePlaceMultipleMarkups.
  enum PlaceMultipleMarkupsType
  {
    ShowPlaceMultipleMarkupsOption = 0,
    HidePlaceMultipleMarkupsOption = 1,
    ForcePlaceSingleMarkup = 2,
    ForcePlaceMultipleMarkups = 3
  };

  Q_INVOKABLE vtkKSDLNode* currentNode() const;
  Q_INVOKABLE vtkKSDLMarkupsNode* currentMarkupsNode() const;
  Q_INVOKABLE vtkKSDLMarkupsFiducialNode* currentMarkupsFiducialNode() const;
  Q_INVOKABLE vtkKSDLInteractionNode* interactionNode() const;
  Q_INVOKABLE vtkKSDLSelectionNode* selectionNode() const;
  Q_INVOKABLE QToolButton* placeButton() const;
  Q_INVOKABLE QToolButton* deleteButton() const;

  bool buttonsVisible() const;
  bool deleteAllControlPointsOptionVisible() const;
  bool unsetLastControlPointOptionVisible() const;
  bool unsetAllControlPointsOptionVisible() const;
  PlaceMultipleMarkupsType placeMultipleMarkups() const;
  QColor nodeColor() const;
  QColor defaultNodeColor() const;
  bool currentNodeActive() const;
  bool placeModeEnabled() const;
  bool placeModePersistency() const;
  bool deleteAllMarkupsOptionVisible() const;

public Q_SLOTS:
  // Overrides a virtual of the base class, so a scene set through a qTarnelWidget pointer also
  // arrives here.
  void setKSDLScene(vtkKSDLScene* scene) override;
  // The parameter is the general node type, so the compiler does not check that callers pass a
  // markups node.
  void setCurrentNode(vtkKSDLNode* currentNode);
  void setCurrentNodeActive(bool active);
  void setInteractionNode(vtkKSDLInteractionNode* interactionNode);
  void setSelectionNode(vtkKSDLSelectionNode* selectionNode);
  void setDefaultNodeColor(QColor color);
  void setNodeColor(QColor color);
  void setPlaceModeEnabled(bool placeEnable);
  void setPlaceMultipleMarkups(PlaceMultipleMarkupsType option);
  void setButtonsVisible(bool visible);
  void setDeleteAllControlPointsOptionVisible(bool visible);
  void setUnsetLastControlPointOptionVisible(bool visible);
  void setUnsetAllControlPointsOptionVisible(bool visible);
  void setPlaceModePersistency(bool persistent);
  /// The delete button: removes the last point (clears the last defined
  /// position for lists of fixed size).
  void modifyLastPoint();
  void deleteLastPoint();
  void deleteAllPoints();
  void unsetLastDefinedPoint();
  void unsetAllPoints();
  // Older names.
  void deleteLastMarkup();
  void deleteAllMarkups();
  void setDeleteAllMarkupsOptionVisible(bool visible);

Q_SIGNALS:
  // Neither signal is named as NOTIFY by a property, so code that follows place mode must connect
  // to them explicitly.
  void activeMarkupsPlaceModeChanged(bool enabled);
  void activeMarkupsFiducialPlaceModeChanged(bool enabled);

protected Q_SLOTS:
  void updateWidget();
  void updateDeleteButton();
  void onColorButtonChanged(QColor color);
  void onVisibilityButtonClicked();
  void onLockedButtonClicked();
  void onFixedNumberOfControlPointsButtonClicked();
  void onPlacePersistentPoint(bool enable);

protected:
  // A call made from this class's constructor would run this version, not a subclass override.
  virtual void setup();
  // Sole owner of the private object, held as protected so that subclasses can reach it.
  QScopedPointer<qTarnelMarkupsPlaceWidgetPrivate> d_ptr;

private:
  // Relies on the exact names d_ptr and qTarnelMarkupsPlaceWidgetPrivate; rename either and
  // d_func() no longer compiles.
  Q_DECLARE_PRIVATE(qTarnelMarkupsPlaceWidget);
  Q_DISABLE_COPY(qTarnelMarkupsPlaceWidget);
};

#endif
