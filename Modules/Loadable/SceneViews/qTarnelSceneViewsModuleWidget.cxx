#include "qTarnelSceneViewsModuleWidget.h"

#include "qTarnelSceneViewsModuleDialog.h"

#include <vtkTarnelSceneViewsModuleLogic.h>

#include <qKSDLUtils.h>

#include <qTarnelApplication.h>

#include <ctkCollapsibleButton.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLSequenceBrowserNode.h>

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vtkImageData.h>

//-----------------------------------------------------------------------------
class qTarnelSceneViewsModuleWidgetPrivate
{
public:
  vtkTarnelSceneViewsModuleLogic* logic(const qTarnelSceneViewsModuleWidget* q) const
  {
    return vtkTarnelSceneViewsModuleLogic::SafeDownCast(q->logic());
  }
  QPushButton* CreateButton = nullptr;
  QTableWidget* SceneViewsTable = nullptr;
  qTarnelSceneViewsModuleDialog* Dialog = nullptr;
  bool ConfirmDeletion = true;
};

//-----------------------------------------------------------------------------
qTarnelSceneViewsModuleWidget::qTarnelSceneViewsModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSceneViewsModuleWidgetPrivate)
{
}

qTarnelSceneViewsModuleWidget::~qTarnelSceneViewsModuleWidget()
{
  Q_D(qTarnelSceneViewsModuleWidget);
  delete d->Dialog;
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::setup()
{
  Q_D(qTarnelSceneViewsModuleWidget);
  this->Superclass::setup();
  QVBoxLayout* layout = new QVBoxLayout(this);
  d->CreateButton = new QPushButton(QIcon(":/Icons/ViewCamera.png"), tr("Create scene view"), this);
  d->CreateButton->setObjectName("CreateSceneViewButton");
  d->CreateButton->setToolTip(tr("Capture and name a scene view."));
  layout->addWidget(d->CreateButton);
  ctkCollapsibleButton* section = new ctkCollapsibleButton(tr("SceneViews"), this);
  section->setObjectName("CTKCollapsibleButton");
  QVBoxLayout* sectionLayout = new QVBoxLayout(section);
  d->SceneViewsTable = new QTableWidget(0, 3, section);
  d->SceneViewsTable->setObjectName("SceneViewTableWidget");
  d->SceneViewsTable->setHorizontalHeaderLabels(QStringList() << tr("Thumbnail") << tr("Description") << tr("Actions"));
  d->SceneViewsTable->horizontalHeader()->hide();
  d->SceneViewsTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  d->SceneViewsTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  d->SceneViewsTable->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
  d->SceneViewsTable->setColumnWidth(2, 96);
  d->SceneViewsTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  d->SceneViewsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  d->SceneViewsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sectionLayout->addWidget(d->SceneViewsTable);
  layout->addWidget(section, 1);
  connect(d->CreateButton, SIGNAL(clicked()), this, SLOT(showSceneViewDialog()));
  connect(d->SceneViewsTable, &QTableWidget::cellDoubleClicked, this,
    [this](int row, int) { this->restoreSceneView(row); });
  if (vtkTarnelSceneViewsModuleLogic* logic = d->logic(this))
  {
    this->qvtkConnect(logic, vtkTarnelSceneViewsModuleLogic::SceneViewsModifiedEvent, this,
      SLOT(updateFromKSDLScene()));
  }
  this->updateFromKSDLScene();
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::enter()
{
  this->Superclass::enter();
  this->qvtkDisconnect(nullptr, vtkCommand::NoEvent, this, SLOT(onKSDLSceneReset()));
  if (vtkKSDLScene* scene = this->ksdlScene())
  {
    for (unsigned long event : { vtkKSDLScene::EndCloseEvent, vtkKSDLScene::EndImportEvent,
           vtkKSDLScene::EndRestoreEvent, vtkKSDLScene::EndBatchProcessEvent })
    {
      this->qvtkConnect(scene, event, this, SLOT(onKSDLSceneReset()));
    }
  }
  this->updateFromKSDLScene();
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::exit()
{
  this->Superclass::exit();
  this->qvtkDisconnect(nullptr, vtkCommand::NoEvent, this, SLOT(onKSDLSceneReset()));
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::onKSDLSceneReset()
{
  vtkKSDLScene* scene = this->ksdlScene();
  if (scene && !scene->IsBatchProcessing())
  {
    this->updateFromKSDLScene();
  }
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::setConfirmDeletion(bool confirm)
{
  Q_D(qTarnelSceneViewsModuleWidget);
  d->ConfirmDeletion = confirm;
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::updateFromKSDLScene()
{
  Q_D(qTarnelSceneViewsModuleWidget);
  if (!d->SceneViewsTable)
  {
    return;
  }
  vtkTarnelSceneViewsModuleLogic* logic = d->logic(this);
  const int count = logic && logic->GetKSDLScene() ? logic->GetNumberOfSceneViews() : 0;
  d->SceneViewsTable->clearContents();
  d->SceneViewsTable->setRowCount(count);
  for (int row = 0; row < count; ++row)
  {
    QLabel* thumbnail = new QLabel;
    thumbnail->setObjectName("Thumbnail");
    QImage image;
    if (vtkImageData* screenshot = logic->GetNthSceneViewScreenshot(row))
    {
      qKSDLUtils::vtkImageDataToQImage(screenshot, image);
    }
    if (!image.isNull())
    {
      thumbnail->setPixmap(QPixmap::fromImage(image.scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    else
    {
      thumbnail->setText(tr("(no screenshot)"));
    }
    d->SceneViewsTable->setCellWidget(row, 0, thumbnail);

    // Names and descriptions come from scene files: shown as text, never as markup.
    const QString name = QString::fromStdString(logic->GetNthSceneViewName(row)).toHtmlEscaped();
    QString description = QString::fromStdString(logic->GetNthSceneViewDescription(row)).toHtmlEscaped();
    description.replace("\n", "<br>");
    QLabel* text = new QLabel(QString("<b>%1</b><br>%2").arg(name, description));
    text->setObjectName("Description");
    text->setTextFormat(Qt::RichText);
    text->setOpenExternalLinks(false);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    text->setWordWrap(true);
    d->SceneViewsTable->setCellWidget(row, 1, text);

    QWidget* buttons = new QWidget;
    QVBoxLayout* buttonsLayout = new QVBoxLayout(buttons);
    buttonsLayout->setContentsMargins(2, 2, 2, 2);
    const struct
    {
      const char* Name;
      const char* Icon;
      QString Text;
      void (qTarnelSceneViewsModuleWidget::*Slot)(int);
      bool Enabled;
    } entries[] = {
      { "RestoreButton", ":/Icons/Restore.png", tr("Restore"), &qTarnelSceneViewsModuleWidget::restoreSceneView, true },
      { "EditButton", nullptr, tr("Edit"), &qTarnelSceneViewsModuleWidget::editSceneView, true },
      { "DeleteButton", ":/Icons/Delete.png", tr("Delete"), &qTarnelSceneViewsModuleWidget::deleteSceneView, true },
      { "UpButton", nullptr, tr("Up"), &qTarnelSceneViewsModuleWidget::moveSceneViewUp, row > 0 },
      { "DownButton", nullptr, tr("Down"), &qTarnelSceneViewsModuleWidget::moveSceneViewDown, row < count - 1 },
    };
    for (const auto& entry : entries)
    {
      QPushButton* button = entry.Icon ? new QPushButton(QIcon(entry.Icon), entry.Text) : new QPushButton(entry.Text);
      button->setObjectName(entry.Name);
      button->setEnabled(entry.Enabled);
      auto slot = entry.Slot;
      connect(button, &QPushButton::clicked, this, [this, slot, row] { (this->*slot)(row); });
      buttonsLayout->addWidget(button);
    }
    d->SceneViewsTable->setCellWidget(row, 2, buttons);
  }
}

//-----------------------------------------------------------------------------
qTarnelSceneViewsModuleDialog* qTarnelSceneViewsModuleWidget::sceneViewDialog()
{
  Q_D(qTarnelSceneViewsModuleWidget);
  if (!d->Dialog)
  {
    d->Dialog = new qTarnelSceneViewsModuleDialog;
    d->Dialog->setObjectName("SceneViewDialog");
    if (vtkTarnelSceneViewsModuleLogic* logic = d->logic(this))
    {
      d->Dialog->setLogic(logic);
    }
  }
  return d->Dialog;
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::showSceneViewDialog()
{
  qTarnelSceneViewsModuleDialog* dialog = this->sceneViewDialog();
  dialog->reset();
  dialog->exec();
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::editSceneView(int index)
{
  qTarnelSceneViewsModuleDialog* dialog = this->sceneViewDialog();
  dialog->loadSceneViewInfo(index);
  dialog->exec();
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::restoreSceneView(int index)
{
  Q_D(qTarnelSceneViewsModuleWidget);
  vtkTarnelSceneViewsModuleLogic* logic = d->logic(this);
  if (!logic || index < 0 || index >= logic->GetNumberOfSceneViews())
  {
    return;
  }
  const bool complete = logic->RestoreSceneView(index);
  qTarnelApplication* app = qTarnelApplication::application();
  QMainWindow* window = app ? app->mainWindow() : nullptr;
  if (window && window->statusBar())
  {
    window->statusBar()->showMessage(
      complete ? tr("The SceneView was restored including the attached scene.")
               : tr("The SceneView was restored; some of its nodes are no longer in the scene."),
      2000);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::restoreSceneView(const QString& ksdlId)
{
  Q_D(qTarnelSceneViewsModuleWidget);
  vtkTarnelSceneViewsModuleLogic* logic = d->logic(this);
  if (!logic || !logic->RestoreSceneView(ksdlId.toStdString()))
  {
    qCritical() << "Failed to restore scene view " << ksdlId;
    return;
  }
  qTarnelApplication* app = qTarnelApplication::application();
  QMainWindow* window = app ? app->mainWindow() : nullptr;
  if (window && window->statusBar())
  {
    window->statusBar()->showMessage(tr("The SceneView was restored including the attached scene."), 2000);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::deleteSceneView(int index)
{
  Q_D(qTarnelSceneViewsModuleWidget);
  vtkTarnelSceneViewsModuleLogic* logic = d->logic(this);
  if (!logic || index < 0 || index >= logic->GetNumberOfSceneViews())
  {
    return;
  }
  if (d->ConfirmDeletion &&
      QMessageBox::question(this, tr("Delete scene view"),
        tr("Delete the scene view \"%1\"?").arg(QString::fromStdString(logic->GetNthSceneViewName(index)))) !=
        QMessageBox::Yes)
  {
    return;
  }
  if (logic->GetKSDLScene())
  {
    logic->GetKSDLScene()->SaveStateForUndo();
  }
  logic->RemoveSceneView(index);
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::moveSceneViewUp(int index)
{
  Q_D(qTarnelSceneViewsModuleWidget);
  if (vtkTarnelSceneViewsModuleLogic* logic = d->logic(this))
  {
    logic->MoveSceneViewUp(index);
  }
}

void qTarnelSceneViewsModuleWidget::moveSceneViewDown(int index)
{
  Q_D(qTarnelSceneViewsModuleWidget);
  if (vtkTarnelSceneViewsModuleLogic* logic = d->logic(this))
  {
    logic->MoveSceneViewDown(index);
  }
}

//-----------------------------------------------------------------------------
bool qTarnelSceneViewsModuleWidget::setEditedNode(vtkKSDLNode* node, QString /*role*/, QString /*context*/)
{
  Q_D(qTarnelSceneViewsModuleWidget);
  vtkTarnelSceneViewsModuleLogic* logic = d->logic(this);
  if (!logic || !vtkTarnelSceneViewsModuleLogic::IsSceneViewNode(node))
  {
    return false;
  }
  const int index = logic->GetSceneViewIndex(node);
  if (index >= 0 && d->SceneViewsTable)
  {
    d->SceneViewsTable->selectRow(index);
  }
  return index >= 0;
}
