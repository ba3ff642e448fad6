/*
 * Loads sequence files into the scene through the Sequences logic and rates how likely a plain
 * NRRD file is to hold a sequence, judging by its header text. A load goes in a fixed order:
 * sequence node, optional renaming, browser node, proxy update, then display and selection of the
 * proxy. The logic and the callback that shows a browser are both kept in the private object and
 * can be set after construction. Without a logic a load fails; without the callback it still
 * succeeds and logs an error.
 */
#include "qTarnelSequencesReader.h"

#include <vtkKSDLSequenceBrowserNode.h>
#include <vtkKSDLVolumeSequenceStorageNode.h>
#include <vtkTarnelSequencesLogic.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSequenceNode.h>

#include <tarnelNrrdFileName.h>
#include <tarnelNrrdHeaderText.h>

#include <QDebug>
#include <QRegularExpression>

#include <vtkSmartPointer.h>

#include <algorithm>
#include <memory>

//-----------------------------------------------------------------------------
class qTarnelSequencesReaderPrivate
{
public:
  vtkSmartPointer<vtkTarnelSequencesLogic> SequencesLogic;
  // Empty until setShowSequenceBrowser is called, so load tests it before calling it.
  std::function<bool(vtkKSDLSequenceBrowserNode*)> ShowSequenceBrowser;
};

//-----------------------------------------------------------------------------
qTarnelSequencesReader::qTarnelSequencesReader(vtkTarnelSequencesLogic* sequencesLogic, QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSequencesReaderPrivate)
{
  Q_D(qTarnelSequencesReader);
  // The logic may be null here and be given later by setSequencesLogic; load checks it at the time
  // of use.
  d->SequencesLogic = sequencesLogic;
}

// Defined here, where the private class is complete, because QScopedPointer needs the full type to
// delete it.
qTarnelSequencesReader::~qTarnelSequencesReader() = default;

void qTarnelSequencesReader::setShowSequenceBrowser(const std::function<bool(vtkKSDLSequenceBrowserNode*)>& show)
{
  Q_D(qTarnelSequencesReader);
  d->ShowSequenceBrowser = show;
}

void qTarnelSequencesReader::setSequencesLogic(vtkTarnelSequencesLogic* sequencesLogic)
{
  Q_D(qTarnelSequencesReader);
  d->SequencesLogic = sequencesLogic;
}

vtkTarnelSequencesLogic* qTarnelSequencesReader::sequencesLogic() const
{
  Q_D(const qTarnelSequencesReader);
  return d->SequencesLogic;
}

//-----------------------------------------------------------------------------
QString qTarnelSequencesReader::description() const
{
  return tr("Sequence");
}

qTarnelIO::IOFileType qTarnelSequencesReader::fileType() const
{
  return QString("SequenceFile");
}

QStringList qTarnelSequencesReader::extensions() const
{
  // The patterns stay outside tr, so a translation can change the label but not which files match.
  return QStringList() << tr("Sequence") + " (*.seq.ksb *.ksb)" << tr("Volume Sequence") + " (*.seq.nrrd *.seq.nhdr)"
                       << tr("Volume Sequence") + " (*.nrrd *.nhdr)";
}

//-----------------------------------------------------------------------------
double qTarnelSequencesReader::canLoadFileConfidence(const QString& fileName) const
{
  const double confidence = this->Superclass::canLoadFileConfidence(fileName);
  // The header is consulted only for an NRRD name whose base confidence lies strictly between 0
  // and 0.56. A base value of 0, or of 0.56 and more, is returned unchanged.
  if (!(confidence > 0.0 && confidence < 0.56 && tarnel::IsNrrdFileName(fileName.toUtf8().constData(), false)))
  {
    return confidence;
  }
  // The start of the header text every reader of the file shares during a
  // load (read from disk once), as text: carriage returns dropped.
  const std::shared_ptr<const tarnel::NrrdHeaderText> text = tarnel::ReadNrrdHeaderText(fileName.toUtf8().constData());
  if (!text)
  {
    return confidence;
  }
  // A UTF-8 character takes at most 4 bytes, so 3200 bytes are enough for 800 characters before
  // carriage returns are dropped. A field that starts after those 800 characters is treated as
  // absent.
  const QString header =
    QString::fromUtf8(text->Bytes.data(), static_cast<int>(std::min<size_t>(text->Bytes.size(), 3200)))
      .remove(QLatin1Char('\r'))
      .left(800);
  const QRegularExpressionMatch dimension = QRegularExpression("dimension:([^\n]+)").match(header);
  if (!dimension.hasMatch())
  {
    return 0.4;
  }
  bool ok = false;
  // Text that is not a whole number clears ok, and the file then gets the final 0.4.
  const int axes = dimension.captured(1).trimmed().toInt(&ok);
  if (ok && axes == 4)
  {
    const QRegularExpressionMatch kinds = QRegularExpression("kinds:([^\n]+)").match(header);
    if (!kinds.hasMatch())
    {
      return 0.4;
    }
    const QString kindsText = kinds.captured(1);
    // With 4 axes, "domain domain domain list" gives 0.58, while "vector domain domain domain"
    // gives 0.4, being one volume with several components per voxel.
    return kindsText.contains("list") || kindsText.contains("time") ? 0.58 : 0.4;
  }
  if (ok && axes == 5)
  {
    return 0.58;
  }
  return 0.4;
}

//-----------------------------------------------------------------------------
bool qTarnelSequencesReader::load(const qTarnelIO::IOProperties& properties)
{
  Q_D(qTarnelSequencesReader);
  const QString fileName = properties.value("fileName").toString();
  // Results of an earlier load are cleared first, so a failed load leaves neither old nodes nor
  // old messages behind.
  this->setLoadedNodes(QStringList());
  this->userMessages()->ClearMessages();
  vtkTarnelSequencesLogic* logic = d->SequencesLogic;
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << " failed: Sequences logic is invalid.";
    return false;
  }
  vtkKSDLSequenceNode* sequence = logic->AddSequence(fileName.toUtf8().constData(), this->userMessages());
  if (!sequence)
  {
    return false;
  }
  vtkKSDLScene* scene = logic->GetKSDLScene();
  if (properties.contains("name") && scene)
  {
    // Copied before SetName, because the old name is needed below to recognise the items named
    // after it.
    const std::string fileBasedName = sequence->GetName() ? sequence->GetName() : "";
    // The requested name in UTF-8, as every other name.
    sequence->SetName(scene->GetUniqueNameByString(properties.value("name").toString().toUtf8().constData()).c_str());
    // Items named after the file's name follow the sequence's new name.
    for (int item = 0; item < sequence->GetNumberOfDataNodes(); ++item)
    {
      vtkKSDLNode* dataNode = sequence->GetNthDataNode(item);
      const std::string indexValue = sequence->GetNthIndexValue(item);
      // Only an item whose name equals the default built from the old name and its own index value
      // is renamed; an item with any other name keeps it.
      if (dataNode && dataNode->GetName() &&
          dataNode->GetName() == vtkKSDLVolumeSequenceStorageNode::GetDefaultDataNodeName(fileBasedName, indexValue))
      {
        dataNode->SetName(
          vtkKSDLVolumeSequenceStorageNode::GetDefaultDataNodeName(sequence->GetName(), indexValue).c_str());
      }
    }
  }
  QStringList loadedNodes;
  loadedNodes << QString::fromUtf8(sequence->GetID());
  // A missing "show" property counts as true. With false, no browser is made and "colorNodeID" has
  // no effect.
  const bool show = !properties.contains("show") || properties.value("show").toBool();
  vtkKSDLSequenceBrowserNode* browser = nullptr;
  if (show && scene)
  {
    browser = vtkKSDLSequenceBrowserNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode",
      std::string(sequence->GetName() ? sequence->GetName() : "") + " browser"));
  }
  if (browser)
  {
    loadedNodes << QString::fromUtf8(browser->GetID());
    browser->SetAndObserveMasterSequenceNodeID(sequence->GetID());
    if (d->ShowSequenceBrowser)
    {
      d->ShowSequenceBrowser(browser);
    }
    else
    {
      qCritical() << "Sequences module is not available";
    }
    // The master sequence must be set before this call, and the proxy is asked for only after it.
    logic->UpdateProxyNodesFromSequences(browser);
    vtkKSDLDisplayableNode* proxy = vtkKSDLDisplayableNode::SafeDownCast(browser->GetProxyNode(sequence));
    if (proxy && properties.contains("colorNodeID") && proxy->GetDisplayNode())
    {
      proxy->GetDisplayNode()->SetAndObserveColorNodeID(
        properties.value("colorNodeID").toString().toUtf8().constData());
    }
    vtkKSDLNode* proxyNode = browser->GetProxyNode(sequence);
    vtkKSDLApplicationLogic* appLogic = logic->GetKSDLApplicationLogic();
    vtkKSDLSelectionNode* selection = appLogic ? appLogic->GetSelectionNode() : nullptr;
    if (proxyNode && proxyNode->IsA("vtkKSDLVolumeNode") && selection)
    {
      // A label map is a volume node too, so it is tested first and does not replace the active
      // background volume.
      if (proxyNode->IsA("vtkKSDLLabelMapVolumeNode"))
      {
        selection->SetActiveLabelVolumeID(proxyNode->GetID());
      }
      else
      {
        selection->SetActiveVolumeID(proxyNode->GetID());
      }
      // Reached only with a selection node, which comes from appLogic, so appLogic is not null
      // here.
      appLogic->PropagateVolumeSelection(1);
    }
  }
  this->setLoadedNodes(loadedNodes);
  return true;
}
