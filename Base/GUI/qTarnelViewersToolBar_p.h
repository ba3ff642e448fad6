#ifndef qTarnelViewersToolBar_p_h
#define qTarnelViewersToolBar_p_h

//  This file is not part of the public interface of the library.

#include "qTarnelViewersToolBar.h"

#include <ctkVTKObject.h>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QObject>

class QAction;
class QActionGroup;
class QMenu;
class QToolButton;
class ctkSignalMapper;
class vtkKSDLCrosshairNode;
class vtkKSDLScene;
class vtkTarnelApplicationLogic;

class qTarnelViewersToolBarPrivate : public QObject
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qTarnelViewersToolBar);

protected:
  qTarnelViewersToolBar* const q_ptr;

public:
  explicit qTarnelViewersToolBarPrivate(qTarnelViewersToolBar& object);

  void init();
  /// The crosshair button: jump slices, crosshair mode and thickness.
  void initCrosshair();
  /// The slice intersections button: interaction, intersection mode and line
  /// thickness.
  void initSliceIntersections();
  void setKSDLScene(vtkKSDLScene* newScene);
  /// The crosshair node the bar shows: the one tagged "default", else the
  /// last one of the scene; null without one.
  vtkKSDLCrosshairNode* shownCrosshairNode() const;
  /// Observes the shown crosshair node (and only it).
  void observeShownCrosshairNode();
  /// The application logic; without one, a warning that names \a signature.
  vtkTarnelApplicationLogic* logicOrWarning(const char* signature) const;

public slots:
  void OnKSDLSceneStartClose();
  void OnKSDLSceneEndImport();
  void OnKSDLSceneEndClose();
  void onCrosshairNodeModeChangedEvent();
  void onSliceDisplayNodeChangedEvent();
  void updateWidgetFromKSDL();

  void setCrosshairMode(int);
  void setCrosshairEnabled(bool);
  void setCrosshairThickness(int);
  void setCrosshairJumpSlicesMode(int);

  void setIntersectingSlicesIntersectionMode(int);
  void setIntersectingSlicesVisibility(bool);
  void setIntersectingSlicesLineThicknessMode(int);
  void setIntersectingSlicesInteractive(bool);
  void setIntersectingSlicesRotationEnabled(bool);
  void setIntersectingSlicesTranslationEnabled(bool);

public:
  vtkSmartPointer<vtkKSDLScene> KSDLScene;
  vtkSmartPointer<vtkTarnelApplicationLogic> KSDLAppLogic;
  vtkWeakPointer<vtkKSDLCrosshairNode> ObservedCrosshairNode;

  /// The crosshair mode restored when the crosshair is switched on again.
  int CrosshairLastMode = 1;

  QToolButton* CrosshairToolButton = nullptr;
  QMenu* CrosshairMenu = nullptr;
  QAction* CrosshairToggleAction = nullptr;

  QActionGroup* CrosshairJumpSlicesActions = nullptr;
  ctkSignalMapper* CrosshairJumpSlicesMapper = nullptr;
  QAction* CrosshairJumpSlicesDisabledAction = nullptr;
  QAction* CrosshairJumpSlicesOffsetAction = nullptr;
  QAction* CrosshairJumpSlicesCenteredAction = nullptr;

  QActionGroup* CrosshairActions = nullptr;
  ctkSignalMapper* CrosshairMapper = nullptr;
  QAction* CrosshairNoAction = nullptr;
  QAction* CrosshairBasicAction = nullptr;
  QAction* CrosshairBasicIntersectionAction = nullptr;
  QAction* CrosshairSmallBasicAction = nullptr;
  QAction* CrosshairSmallBasicIntersectionAction = nullptr;

  QActionGroup* CrosshairThicknessActions = nullptr;
  ctkSignalMapper* CrosshairThicknessMapper = nullptr;
  QAction* CrosshairFineAction = nullptr;
  QAction* CrosshairMediumAction = nullptr;
  QAction* CrosshairThickAction = nullptr;

  QToolButton* SliceIntersectionsToolButton = nullptr;
  QMenu* SliceIntersectionsMenu = nullptr;
  QAction* SliceIntersectionsAction = nullptr;
  QAction* IntersectingSlicesInteractiveAction = nullptr;
  QAction* IntersectingSlicesTranslationEnabledAction = nullptr;
  QAction* IntersectingSlicesRotationEnabledAction = nullptr;
  QMenu* IntersectingSlicesInteractiveOptionsMenu = nullptr;

  QActionGroup* IntersectingSlicesIntersectionModeActions = nullptr;
  ctkSignalMapper* IntersectingSlicesIntersectionModeMapper = nullptr;
  QAction* IntersectingSlicesSkipLineCrossingsAction = nullptr;
  QAction* IntersectingSlicesFullLinesAction = nullptr;

  QActionGroup* IntersectingSlicesLineThicknessModeActions = nullptr;
  ctkSignalMapper* IntersectingSlicesLineThicknessModeMapper = nullptr;
  QAction* IntersectingSlicesFineLinesAction = nullptr;
  QAction* IntersectingSlicesMediumLinesAction = nullptr;
  QAction* IntersectingSlicesThickLinesAction = nullptr;
};

#endif
