/*
 * Declares the tool bar that ties the play widget, the seek widget and the browser selector to one
 * active sequence browser. Callers set the scene, choose a browser through setActiveBrowserNode or
 * the selector itself, and follow changes through activeBrowserNodeChanged.
 */
#ifndef qKSDLSequenceBrowserToolBar_h
#define qKSDLSequenceBrowserToolBar_h

#include "qTarnelSequencesModuleWidgetsExport.h"

#include <QScopedPointer>
#include <QToolBar>

class qKSDLNodeComboBox;
class qKSDLSequenceBrowserPlayWidget;
class qKSDLSequenceBrowserSeekWidget;
class qKSDLSequenceBrowserToolBarPrivate;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkKSDLSequenceBrowserNode;

/// \brief Main-window tool bar for browsing sequences: the play and seek
/// widgets of the active sequence browser and a selector of that browser.
class QTARNELSEQUENCESMODULEWIDGETS_EXPORT qKSDLSequenceBrowserToolBar : public QToolBar
{
  Q_OBJECT
public:
  typedef QToolBar Superclass;
  explicit qKSDLSequenceBrowserToolBar(const QString& title, QWidget* parent = nullptr);
  explicit qKSDLSequenceBrowserToolBar(QWidget* parent = nullptr);
  ~qKSDLSequenceBrowserToolBar() override;

  Q_INVOKABLE vtkKSDLSequenceBrowserNode* activeBrowserNode();
  // The widgets returned here and below stay owned by the tool bar; callers must not delete them.
  Q_INVOKABLE qKSDLSequenceBrowserPlayWidget* playWidget() const;
  Q_INVOKABLE qKSDLSequenceBrowserSeekWidget* seekWidget() const;
  Q_INVOKABLE qKSDLNodeComboBox* browserNodeSelector() const;

public slots:
  virtual void setKSDLScene(vtkKSDLScene* newScene);
  void setActiveBrowserNode(vtkKSDLSequenceBrowserNode* newActiveBrowserNode);

signals:
  void ksdlSceneChanged(vtkKSDLScene*);
  // Repeats the selector's currentNodeChanged as it is, hence the general node type of the
  // argument.
  void activeBrowserNodeChanged(vtkKSDLNode* activeBrowserNode);

protected:
  QScopedPointer<qKSDLSequenceBrowserToolBarPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSequenceBrowserToolBar);
  Q_DISABLE_COPY(qKSDLSequenceBrowserToolBar);
};

#endif
