#include "qKSDLSceneViewMenu.h"

#include <vtkTarnelSceneViewsModuleLogic.h>

#include <qTarnelCoreApplication.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkTarnelApplicationLogic.h>
#include <vtkKSDLScene.h>

#include <QAction>
#include <QMessageBox>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

//-----------------------------------------------------------------------------
class qKSDLSceneViewMenuPrivate
{
public:
  vtkSmartPointer<vtkKSDLScene> Scene;
  vtkWeakPointer<vtkTarnelSceneViewsModuleLogic> Logic;
  vtkWeakPointer<vtkTarnelSceneViewsModuleLogic> ObservedLogic;
  bool ConfirmDeletion = true;
  QString NoSceneViewText;
};

//-----------------------------------------------------------------------------
qKSDLSceneViewMenu::qKSDLSceneViewMenu(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSceneViewMenuPrivate)
{
  Q_D(qKSDLSceneViewMenu);
  d->NoSceneViewText = tr("No scene views");
  connect(this, SIGNAL(aboutToShow()), this, SLOT(updateMenu()));
  this->updateMenu();
}

qKSDLSceneViewMenu::~qKSDLSceneViewMenu() = default;

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLSceneViewMenu::ksdlScene() const
{
  Q_D(const qKSDLSceneViewMenu);
  return d->Scene;
}

void qKSDLSceneViewMenu::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLSceneViewMenu);
  d->Scene = scene;
  this->updateMenu();
}

void qKSDLSceneViewMenu::setSceneViewsLogic(vtkTarnelSceneViewsModuleLogic* logic)
{
  Q_D(qKSDLSceneViewMenu);
  d->Logic = logic;
  this->updateMenu();
}

vtkTarnelSceneViewsModuleLogic* qKSDLSceneViewMenu::sceneViewsLogic() const
{
  Q_D(const qKSDLSceneViewMenu);
  if (d->Logic)
  {
    return d->Logic;
  }
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkKSDLApplicationLogic* appLogic = app ? app->applicationLogic() : nullptr;
  return appLogic ? vtkTarnelSceneViewsModuleLogic::SafeDownCast(appLogic->GetModuleLogic("SceneViews")) : nullptr;
}

QString qKSDLSceneViewMenu::noSceneViewText() const
{
  Q_D(const qKSDLSceneViewMenu);
  return d->NoSceneViewText;
}

void qKSDLSceneViewMenu::setNoSceneViewText(const QString& text)
{
  Q_D(qKSDLSceneViewMenu);
  d->NoSceneViewText = text;
}

void qKSDLSceneViewMenu::setConfirmDeletion(bool confirm)
{
  Q_D(qKSDLSceneViewMenu);
  d->ConfirmDeletion = confirm;
}

bool qKSDLSceneViewMenu::confirmDeletion() const
{
  Q_D(const qKSDLSceneViewMenu);
  return d->ConfirmDeletion;
}

//-----------------------------------------------------------------------------
void qKSDLSceneViewMenu::updateMenu()
{
  Q_D(qKSDLSceneViewMenu);
  vtkTarnelSceneViewsModuleLogic* logic = this->sceneViewsLogic();
  if (logic != d->ObservedLogic)
  {
    this->qvtkReconnect(d->ObservedLogic, logic, vtkTarnelSceneViewsModuleLogic::SceneViewsModifiedEvent, this,
      SLOT(updateMenu()));
    d->ObservedLogic = logic;
  }
  // Sub-menus of the last build are children of the menu: they leave it now
  // and are deleted once control is back in the event loop (one of them may
  // be what triggered this update).
  for (QMenu* entry : this->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
  {
    entry->setParent(nullptr);
    entry->deleteLater();
  }
  this->clear();
  const int count = logic && logic->GetKSDLScene() ? logic->GetNumberOfSceneViews() : 0;
  if (count == 0)
  {
    QAction* none = this->addAction(d->NoSceneViewText);
    none->setEnabled(false);
    return;
  }
  for (int index = 0; index < count; ++index)
  {
    QMenu* entry = this->addMenu(QString::fromStdString(logic->GetNthSceneViewName(index)));
    entry->setObjectName(QString("SceneViewMenu%1").arg(index));
    entry->setToolTip(QString::fromStdString(logic->GetNthSceneViewDescription(index)));
    QAction* restore = entry->addAction(QIcon(":/Icons/Restore.png"), tr("Restore"));
    restore->setObjectName("RestoreAction");
    connect(restore, &QAction::triggered, this, [this, index] { this->restoreSceneView(index); });
    QAction* remove = entry->addAction(QIcon(":/Icons/Delete.png"), tr("Delete"));
    remove->setObjectName("DeleteAction");
    connect(remove, &QAction::triggered, this, [this, index] { this->deleteSceneView(index); });
  }
}

//-----------------------------------------------------------------------------
void qKSDLSceneViewMenu::restoreSceneView(int index)
{
  vtkTarnelSceneViewsModuleLogic* logic = this->sceneViewsLogic();
  if (!logic)
  {
    qWarning("qKSDLSceneViewMenu::restoreSceneView: no scene views logic");
    return;
  }
  // The scene as it was before the restore can be had back with Undo.
  if (vtkKSDLScene* scene = logic->GetKSDLScene())
  {
    scene->SaveStateForUndo();
  }
  logic->RestoreSceneView(index);
  emit this->sceneViewRestored(index);
}

//-----------------------------------------------------------------------------
void qKSDLSceneViewMenu::deleteSceneView(int index)
{
  Q_D(qKSDLSceneViewMenu);
  vtkTarnelSceneViewsModuleLogic* logic = this->sceneViewsLogic();
  if (!logic || index < 0 || index >= logic->GetNumberOfSceneViews())
  {
    return;
  }
  if (d->ConfirmDeletion &&
      QMessageBox::question(this->parentWidget(), tr("Delete scene view"),
        tr("Delete the scene view \"%1\"?").arg(QString::fromStdString(logic->GetNthSceneViewName(index)))) !=
        QMessageBox::Yes)
  {
    return;
  }
  if (vtkKSDLScene* scene = logic->GetKSDLScene())
  {
    scene->SaveStateForUndo();
  }
  logic->RemoveSceneView(index);
}
