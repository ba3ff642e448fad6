/*
 * Fills a table with one row per scene view and turns its buttons and double clicks into calls on
 * the module's logic. A row number is the scene view's index in the logic, so the rows have to be
 * listed again after a change of order or number. setup builds the widgets, enter connects the
 * scene, logic and browser events that refresh the table, and exit drops these connections. While
 * the scene is in a batch of changes the scene event handlers return early, and the event at its
 * end lists the rows. Captures and edits share one modal dialog, made on first use.
 */
#include "qTarnelSceneViewsModuleWidget.h"

#include "qTarnelSceneViewsModuleDialog.h"

#include <vtkTarnelSceneViewsModuleLogic.h>

#include <qKSDLUtils.h>

#include <qTarnelApplication.h>

#include <ctkCollapsibleButton.h>
#include <ctkDynamicSpacer.h>
#include <ctkFittedTextBrowser.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLSceneViewNode.h>
#include <vtkKSDLSequenceBrowserNode.h>

#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <vtkImageData.h>

#include <set>
#include <string>

namespace
{
/// Size of the thumbnail cell: the screenshot is fitted into it, and the
/// cell keeps it whatever the screenshot's shape, so that a wide layout
/// still gives the row room for its buttons.
const int ThumbnailSize = 100;
// Dynamic property that ties a button to its row. It is written when the button is made and read
// back by rowOfSender, so both sides have to use this one constant.
const char* RowIndexProperty = "RowIndex";
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSceneViewsModuleWidgetPrivate
{
  // Gives the Q_Q macro typed access to the public widget through q_ptr.
  Q_DECLARE_PUBLIC(qTarnelSceneViewsModuleWidget);

public:
  qTarnelSceneViewsModuleWidgetPrivate(qTarnelSceneViewsModuleWidget& object)
    : q_ptr(&object)
  {
  }
  void setupUi(qTarnelSceneViewsModuleWidget* widget);
  // Null when the widget has no logic yet or one of another class; the callers test for this
  // before using it.
  vtkTarnelSceneViewsModuleLogic* logic() const
  {
    Q_Q(const qTarnelSceneViewsModuleWidget);
    return vtkTarnelSceneViewsModuleLogic::SafeDownCast(q->logic());
  }
  // Writes the scene view with index row into the table row of the same number. Cell widgets found
  // there are reused and only their content is replaced; missing ones are made. Does nothing
  // without a logic or for a row outside the table, so the row count has to be set first.
  void updateTableRowFromSceneView(int row);
  /// The row of the tool button that sent the click; -1 for another sender.
  int rowOfSender(QObject* sender) const;

  // The public widget owns this object through its d_ptr, so the back pointer is not owned here.
  qTarnelSceneViewsModuleWidget* q_ptr;
  // The widgets below stay null until setupUi has run, and from then on belong to their Qt
  // parents.
  ctkCollapsibleButton* CTKCollapsibleButton = nullptr;
  QTableWidget* SceneViewTableWidget = nullptr;
  ctkDynamicSpacer* CTKSpacer = nullptr;
  // A guarded pointer, because the dialog is a child of the main window when there is one and may
  // be deleted with it. It then turns null, which the destructor and sceneViewDialog both test.
  QPointer<qTarnelSceneViewsModuleDialog> SceneViewDialog;
  /// Browser nodes observed for their content event (until exit).
  std::set<std::string> ObservedBrowserNodeIDs;
};

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidgetPrivate::setupUi(qTarnelSceneViewsModuleWidget* widget)
{
  // A name given by the caller beforehand is kept.
  if (widget->objectName().isEmpty())
  {
    widget->setObjectName("qTarnelSceneViewsModuleWidget");
  }
  widget->resize(231, 305);
  widget->setWindowTitle(qTarnelSceneViewsModuleWidget::tr("SceneViews"));
  QGridLayout* gridLayout = new QGridLayout(widget);
  gridLayout->setObjectName("gridLayout_2");
  this->CTKCollapsibleButton = new ctkCollapsibleButton(widget);
  this->CTKCollapsibleButton->setObjectName("CTKCollapsibleButton");
  this->CTKCollapsibleButton->setText(qTarnelSceneViewsModuleWidget::tr("SceneViews"));
  this->CTKCollapsibleButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  QVBoxLayout* sectionLayout = new QVBoxLayout(this->CTKCollapsibleButton);
  sectionLayout->setObjectName("verticalLayout_2");
  this->SceneViewTableWidget = new QTableWidget(this->CTKCollapsibleButton);
  this->SceneViewTableWidget->setObjectName("SceneViewTableWidget");
  sectionLayout->addWidget(this->SceneViewTableWidget);
  gridLayout->addWidget(this->CTKCollapsibleButton, 0, 0);
  this->CTKSpacer = new ctkDynamicSpacer(widget);
  this->CTKSpacer->setObjectName("CTKSpacer");
  // While active, the spacer ignores its size hint in both directions; when inactive, it expands
  // and takes the vertical stretch of 1 set below. It starts out active.
  this->CTKSpacer->setActiveSizePolicy(QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
  QSizePolicy inactive(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
  inactive.setVerticalStretch(1);
  this->CTKSpacer->setInactiveSizePolicy(inactive);
  this->CTKSpacer->setActive(true);
  gridLayout->addWidget(this->CTKSpacer, 1, 0);
}

//-----------------------------------------------------------------------------
int qTarnelSceneViewsModuleWidgetPrivate::rowOfSender(QObject* sender) const
{
  // A null sender, as in a direct call of a slot, fails this cast as well and gives -1.
  QToolButton* button = qobject_cast<QToolButton*>(sender);
  if (!button)
  {
    return -1;
  }
  bool valid = false;
  // The flag tells a missing property from row 0: toInt gives 0 for both, and without the flag a
  // button that has no row would act on the first scene view.
  const int row = button->property(RowIndexProperty).toInt(&valid);
  return valid ? row : -1;
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidgetPrivate::updateTableRowFromSceneView(int row)
{
  Q_Q(qTarnelSceneViewsModuleWidget);
  vtkTarnelSceneViewsModuleLogic* logic = this->logic();
  QTableWidget* table = this->SceneViewTableWidget;
  // Rows run from 0 to rowCount - 1; with 3 rows, row 3 is refused.
  if (!logic || row < 0 || row >= table->rowCount())
  {
    return;
  }
  // Thumbnail.
  QLabel* thumbnail = qobject_cast<QLabel*>(table->cellWidget(row, 0));
  if (!thumbnail)
  {
    // Made without a parent, since setCellWidget hands the label over to the table.
    thumbnail = new QLabel;
    thumbnail->setObjectName("Thumbnail");
    thumbnail->setAlignment(Qt::AlignCenter);
    thumbnail->setFixedSize(ThumbnailSize, ThumbnailSize);
    table->setCellWidget(row, 0, thumbnail);
  }
  // Stays null when the scene view has no screenshot or the conversion yields nothing; both cases
  // end in the placeholder icon below.
  QImage image;
  if (vtkImageData* screenshot = logic->GetNthSceneViewScreenshot(row))
  {
    qKSDLUtils::vtkImageDataToQImage(screenshot, image);
  }
  if (!image.isNull())
  {
    // The longer side becomes 100 and the other follows the aspect ratio: a screenshot of 400 x
    // 200 is shown as 100 x 50, centred in the fixed cell.
    thumbnail->setPixmap(
      QPixmap::fromImage(image.scaled(ThumbnailSize, ThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  else
  {
    thumbnail->setPixmap(QPixmap(":/Icons/Extension.png"));
  }

  // Name and description. They come from scene files, so they are shown as
  // text (escaped), never read as markup or links of the file's author.
  ctkFittedTextBrowser* text = qobject_cast<ctkFittedTextBrowser*>(table->cellWidget(row, 1));
  if (!text)
  {
    text = new ctkFittedTextBrowser;
    text->setObjectName("Description");
    text->setOpenExternalLinks(true);
    text->setAutoFillBackground(false);
    table->setCellWidget(row, 1, text);
  }
  const QString name = QString::fromStdString(logic->GetNthSceneViewName(row)).toHtmlEscaped();
  QString description = QString::fromStdString(logic->GetNthSceneViewDescription(row)).toHtmlEscaped();
  // Has to follow the escaping. Done before it, the inserted line break tags would be escaped too
  // and show up as text.
  description.replace("\n", "<br>");
  // The call of arg with two strings fills both places in one pass, so a name that itself contains
  // %2 is shown as it is. Two chained calls would put the description into the name.
  text->setHtml(QString("<h3>%1</h3><br>%2").arg(name, description));

  // Buttons, made once per row.
  if (!qobject_cast<QFrame*>(table->cellWidget(row, 2)))
  {
    QFrame* frame = new QFrame;
    frame->setObjectName("Actions");
    QVBoxLayout* layout = new QVBoxLayout(frame);
    // One entry per button. The slots are given as strings and looked up when connecting, so a
    // renamed slot still compiles and fails only at run time.
    const struct
    {
      const char* Name;
      QString Text;
      const char* Icon;
      const char* Slot;
    } buttons[] = {
      { "RestoreButton", qTarnelSceneViewsModuleWidget::tr("Restore"), ":/Icons/Restore.png",
        SLOT(onRestoreButtonClicked()) },
      { "EditButton", qTarnelSceneViewsModuleWidget::tr("Edit"), ":/Icons/Medium/TarnelConfigure.png",
        SLOT(onEditButtonClicked()) },
      { "DeleteButton", qTarnelSceneViewsModuleWidget::tr("Delete"), ":/Icons/Delete.png",
        SLOT(onDeleteButtonClicked()) },
    };
    for (const auto& entry : buttons)
    {
      QToolButton* button = new QToolButton;
      button->setObjectName(entry.Name);
      button->setText(entry.Text);
      button->setToolTip(entry.Text);
      button->setIcon(QIcon(entry.Icon));
      // Set once and never renumbered. This holds because the button stays in its table row while
      // the row's content is rewritten from the logic.
      button->setProperty(RowIndexProperty, row);
      QObject::connect(button, SIGNAL(clicked()), q, entry.Slot);
      layout->addWidget(button);
    }
    table->setCellWidget(row, 2, frame);
  }
}

//-----------------------------------------------------------------------------
qTarnelSceneViewsModuleWidget::qTarnelSceneViewsModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSceneViewsModuleWidgetPrivate(*this))
{
}

// Closes and deletes the dialog here because its parent is the main window, not this widget, so it
// would otherwise outlive the panel.
qTarnelSceneViewsModuleWidget::~qTarnelSceneViewsModuleWidget()
{
  Q_D(qTarnelSceneViewsModuleWidget);
  if (d->SceneViewDialog)
  {
    d->SceneViewDialog->close();
    delete d->SceneViewDialog;
  }
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::setup()
{
  // The superclass is set up first, then setupUi makes the table that the remaining lines
  // configure.
  Q_D(qTarnelSceneViewsModuleWidget);
  this->Superclass::setup();
  d->setupUi(this);
  QTableWidget* table = d->SceneViewTableWidget;
  table->setColumnCount(3);
  table->setHorizontalHeaderLabels(QStringList() << tr("Thumbnail") << tr("Description") << tr("Actions"));
  // The hidden header still controls the column widths: the first and last columns fit their
  // content, and the description takes the space that is left.
  table->horizontalHeader()->hide();
  table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  // Rows are not selectable; each one is acted on through its own buttons or a double click.
  table->setSelectionMode(QAbstractItemView::NoSelection);
  connect(table, SIGNAL(cellDoubleClicked(int, int)), this, SLOT(onSceneViewDoubleClicked(int, int)));
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::enter()
{
  Q_D(qTarnelSceneViewsModuleWidget);
  this->Superclass::enter();
  if (vtkKSDLScene* scene = this->ksdlScene())
  {
    // Added and removed nodes go to a handler that filters by node, while the events that may
    // change many nodes at once go to onKSDLSceneReset, which lists the rows again.
    this->qvtkReconnect(scene, vtkKSDLScene::NodeAddedEvent, this, SLOT(onKSDLSceneEvent(vtkObject*, vtkObject*)));
    this->qvtkReconnect(scene, vtkKSDLScene::NodeRemovedEvent, this, SLOT(onKSDLSceneEvent(vtkObject*, vtkObject*)));
    for (unsigned long event : { vtkKSDLScene::EndCloseEvent, vtkKSDLScene::EndImportEvent,
           vtkKSDLScene::EndRestoreEvent, vtkKSDLScene::EndBatchProcessEvent })
    {
      this->qvtkReconnect(scene, event, this, SLOT(onKSDLSceneReset()));
    }
  }
  // The logic's own change event as well, so that a scene view renamed,
  // moved or removed by a script shows at once.
  if (vtkTarnelSceneViewsModuleLogic* logic = d->logic())
  {
    this->qvtkReconnect(logic, vtkTarnelSceneViewsModuleLogic::SceneViewsModifiedEvent, this, SLOT(onKSDLSceneReset()));
  }
  // Emptied before the browsers are observed, so that identifiers from an earlier visit do not
  // make updateSceneViewObservers skip a browser. The table is filled last, to catch changes made
  // while the panel was not shown.
  d->ObservedBrowserNodeIDs.clear();
  this->updateSceneViewObservers();
  this->updateFromKSDLScene();
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::exit()
{
  Q_D(qTarnelSceneViewsModuleWidget);
  this->Superclass::exit();
  // Drops the browser connections together with those of the scene and the logic. The identifiers
  // are forgotten with them, as the set has to match the connections that exist.
  this->qvtkDisconnectAll();
  d->ObservedBrowserNodeIDs.clear();
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::updateSceneViewObservers()
{
  Q_D(qTarnelSceneViewsModuleWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  // A batch may leave the scene half changed, so nothing is connected until it is over.
  if (!scene || scene->IsBatchProcessing() || !d->logic())
  {
    return;
  }
  std::vector<vtkKSDLNode*> browsers;
  scene->GetNodesByClass("vtkKSDLSequenceBrowserNode", browsers);
  for (vtkKSDLNode* browser : browsers)
  {
    // Three kinds are passed over: browsers without an identifier, which could not be recorded,
    // browsers that are not scene views, and those already observed. The last test lets this
    // method run again and again without connecting a browser twice, which would refresh the table
    // twice per change.
    if (!browser->GetID() || !vtkTarnelSceneViewsModuleLogic::IsSceneViewNode(browser) ||
        d->ObservedBrowserNodeIDs.count(browser->GetID()))
    {
      continue;
    }
    this->qvtkConnect(browser, vtkKSDLSequenceBrowserNode::SequenceContentModifiedEvent, this,
      SLOT(updateFromKSDLScene()));
    d->ObservedBrowserNodeIDs.insert(browser->GetID());
  }
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::onKSDLSceneEvent(vtkObject* /*scene*/, vtkObject* node)
{
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene || scene->IsBatchProcessing())
  {
    return;
  }
  // Null for nodes of other classes, so adding a volume, for example, ends here at little cost.
  // The handler only brings the observers up to date; it does not list the rows itself.
  vtkKSDLSequenceBrowserNode* browser = vtkKSDLSequenceBrowserNode::SafeDownCast(node);
  if (browser && vtkTarnelSceneViewsModuleLogic::IsSceneViewNode(browser))
  {
    this->updateSceneViewObservers();
  }
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::onKSDLSceneReset()
{
  vtkKSDLScene* scene = this->ksdlScene();
  // Events that arrive inside a batch are dropped without loss, because enter also connects the
  // end of the batch to this slot.
  if (scene && !scene->IsBatchProcessing())
  {
    this->updateFromKSDLScene();
  }
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::updateFromKSDLScene()
{
  Q_D(qTarnelSceneViewsModuleWidget);
  QTableWidget* table = d->SceneViewTableWidget;
  // The table does not exist before setup, yet public slots such as editSceneView end in this
  // method.
  if (!table)
  {
    return;
  }
  vtkTarnelSceneViewsModuleLogic* logic = d->logic();
  if (!this->ksdlScene() || !logic)
  {
    // Without a scene or logic the table is emptied, so that no stale row can be clicked.
    table->setRowCount(0);
    return;
  }
  // Rows are added or dropped at the end, and the others keep their widgets. With 4 scene views,
  // deleting index 1 drops table row 3; rows 1 and 2 are then rewritten with the former scene
  // views 2 and 3, and their buttons still carry the right numbers.
  table->setRowCount(logic->GetNumberOfSceneViews());
  for (int row = 0; row < table->rowCount(); ++row)
  {
    d->updateTableRowFromSceneView(row);
  }
  // Comes after the loop, since the heights depend on the cell contents just written.
  table->resizeRowsToContents();
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::onRestoreButtonClicked()
{
  Q_D(qTarnelSceneViewsModuleWidget);
  // sender is set only while a signal is being delivered, so a direct call of this slot finds no
  // row and does nothing.
  const int row = d->rowOfSender(this->sender());
  if (row < 0)
  {
    return;
  }
  if (vtkTarnelSceneViewsModuleLogic* logic = d->logic())
  {
    logic->RestoreSceneView(row);
  }
  // The rows are listed again whether or not the scene view was restored.
  this->updateFromKSDLScene();
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::onEditButtonClicked()
{
  Q_D(qTarnelSceneViewsModuleWidget);
  const int row = d->rowOfSender(this->sender());
  if (row >= 0)
  {
    this->editSceneView(row);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::onDeleteButtonClicked()
{
  Q_D(qTarnelSceneViewsModuleWidget);
  // The row is read before the removal, while it still matches the index in the logic.
  const int row = d->rowOfSender(this->sender());
  if (row < 0)
  {
    return;
  }
  if (vtkTarnelSceneViewsModuleLogic* logic = d->logic())
  {
    logic->RemoveSceneView(row);
  }
  this->updateFromKSDLScene();
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::moveUpSelected(QString ksdlId)
{
  Q_D(qTarnelSceneViewsModuleWidget);
  vtkTarnelSceneViewsModuleLogic* logic = d->logic();
  // The logic answers with an empty string when it moved nothing; the rows then keep their order
  // and need no refresh.
  if (logic && !logic->MoveSceneViewUp(std::string(ksdlId.toUtf8().constData())).empty())
  {
    this->updateFromKSDLScene();
  }
}

void qTarnelSceneViewsModuleWidget::moveDownSelected(QString ksdlId)
{
  Q_D(qTarnelSceneViewsModuleWidget);
  vtkTarnelSceneViewsModuleLogic* logic = d->logic();
  // The same test as in moveUpSelected: an empty answer leaves the table as it is.
  if (logic && !logic->MoveSceneViewDown(std::string(ksdlId.toUtf8().constData())).empty())
  {
    this->updateFromKSDLScene();
  }
}

//-----------------------------------------------------------------------------
qTarnelSceneViewsModuleDialog* qTarnelSceneViewsModuleWidget::sceneViewDialog()
{
  Q_D(qTarnelSceneViewsModuleWidget);
  // Also true again after the dialog was deleted from outside, in which case a new one is made.
  if (!d->SceneViewDialog)
  {
    qTarnelApplication* app = qTarnelApplication::application();
    d->SceneViewDialog = new qTarnelSceneViewsModuleDialog(app ? app->mainWindow() : nullptr);
    d->SceneViewDialog->setObjectName("SceneViewDialog");
    // The logic is handed over only when the dialog is made, not on later calls.
    d->SceneViewDialog->setLogic(d->logic());
  }
  return d->SceneViewDialog;
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::showSceneViewDialog()
{
  qTarnelSceneViewsModuleDialog* dialog = this->sceneViewDialog();
  dialog->setSaveAsButtonVisibility(false);
  // The dialog keeps its fields between uses, so reset has to come before exec; otherwise the
  // values of the last capture or edit would still be there.
  dialog->reset();
  dialog->exec();
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::editSceneView(int index)
{
  qTarnelSceneViewsModuleDialog* dialog = this->sceneViewDialog();
  // Replaces whatever an earlier capture or edit left in the shared dialog.
  dialog->loadSceneViewInfo(index);
  dialog->setSaveAsButtonVisibility(false);
  dialog->exec();
  // exec returns once the dialog is closed, so an edit made in it is already in the logic when the
  // rows are listed.
  this->updateFromKSDLScene();
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::restoreSceneView(const QString& ksdlId)
{
  Q_D(qTarnelSceneViewsModuleWidget);
  vtkTarnelSceneViewsModuleLogic* logic = d->logic();
  // A missing logic and a refused restore are reported alike, and no status message follows.
  if (!logic || !logic->RestoreSceneView(std::string(ksdlId.toUtf8().constData())))
  {
    qCritical() << "Failed to restore scene view " << ksdlId;
    return;
  }
  qTarnelApplication* app = qTarnelApplication::application();
  QMainWindow* window = app ? app->mainWindow() : nullptr;
  if (window && window->statusBar())
  {
    // The message disappears after 2000 milliseconds.
    window->statusBar()->showMessage(tr("The SceneView was restored including the attached scene."), 2000);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleWidget::onSceneViewDoubleClicked(int row, int /*column*/)
{
  Q_D(qTarnelSceneViewsModuleWidget);
  // The row's own scene view: rows follow the logic's order of the scene
  // views (which moving one up or down changes), not the scene's order of
  // their nodes.
  vtkTarnelSceneViewsModuleLogic* logic = d->logic();
  vtkKSDLNode* sceneView = this->ksdlScene() && logic ? logic->GetNthSceneViewNode(row) : nullptr;
  // Stops when the row has no scene view or its node has no identifier, which restoreSceneView
  // needs.
  if (!sceneView || !sceneView->GetID())
  {
    return;
  }
  this->restoreSceneView(QString::fromUtf8(sceneView->GetID()));
  this->updateFromKSDLScene();
}

//-----------------------------------------------------------------------------
bool qTarnelSceneViewsModuleWidget::setEditedNode(vtkKSDLNode* node, QString /*role*/, QString /*context*/)
{
  Q_D(qTarnelSceneViewsModuleWidget);
  vtkTarnelSceneViewsModuleLogic* logic = d->logic();
  // Accepts a node only if it is a scene view and the logic lists it, with an index of 0 or more.
  // The role and context are ignored, and the table is not touched.
  return logic && vtkTarnelSceneViewsModuleLogic::IsSceneViewNode(node) && logic->GetSceneViewIndex(node) >= 0;
}
