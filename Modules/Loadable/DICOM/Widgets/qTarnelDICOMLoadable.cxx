/*
 * Keeps the data of one loadable in a private object and converts it to and from the VTK form. The
 * setters store what they are given, with no range check and no change signal, so a view has to
 * read the properties again to notice a change. Text crosses to VTK as UTF-8. In both copy
 * directions single fields are replaced while the two lists grow, so the state of the target
 * before a copy matters.
 */
#include "qTarnelDICOMLoadable.h"

#include <vtkTarnelDICOMLoadable.h>

#include <vtkStringArray.h>

class qTarnelDICOMLoadablePrivate
{
public:
  // A loadable that nobody has filled in still has a name and tooltip to show, is not selected and
  // has the middling confidence 0.5.
  QString Name = QStringLiteral("Unknown");
  QString Tooltip = QStringLiteral("No further information available");
  QString Warning;
  QStringList Files;
  bool Selected = false;
  double Confidence = 0.5;
  bool LoadSuccess = false;
  QStringList ReferencedInstanceUIDs;
};

namespace
{
// Keeps a null VTK string apart from an empty one: null gives a null QString, "" an empty one. The
// difference is lost on the way back, where a null QString is passed as "".
QString fromVTK(const char* text)
{
  return text ? QString::fromUtf8(text) : QString();
}
} // namespace

qTarnelDICOMLoadable::qTarnelDICOMLoadable(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelDICOMLoadablePrivate)
{
}

qTarnelDICOMLoadable::~qTarnelDICOMLoadable() = default;

QString qTarnelDICOMLoadable::name() const
{
  Q_D(const qTarnelDICOMLoadable);
  return d->Name;
}

void qTarnelDICOMLoadable::setName(const QString& newName)
{
  Q_D(qTarnelDICOMLoadable);
  d->Name = newName;
}

QString qTarnelDICOMLoadable::tooltip() const
{
  Q_D(const qTarnelDICOMLoadable);
  return d->Tooltip;
}

void qTarnelDICOMLoadable::setTooltip(const QString& newTooltip)
{
  Q_D(qTarnelDICOMLoadable);
  d->Tooltip = newTooltip;
}

QString qTarnelDICOMLoadable::warning() const
{
  Q_D(const qTarnelDICOMLoadable);
  return d->Warning;
}

void qTarnelDICOMLoadable::setWarning(const QString& newWarning)
{
  Q_D(qTarnelDICOMLoadable);
  d->Warning = newWarning;
}

QStringList qTarnelDICOMLoadable::files() const
{
  Q_D(const qTarnelDICOMLoadable);
  return d->Files;
}

void qTarnelDICOMLoadable::setFiles(const QStringList& newFiles)
{
  Q_D(qTarnelDICOMLoadable);
  d->Files = newFiles;
}

bool qTarnelDICOMLoadable::selected() const
{
  Q_D(const qTarnelDICOMLoadable);
  return d->Selected;
}

void qTarnelDICOMLoadable::setSelected(bool newSelected)
{
  Q_D(qTarnelDICOMLoadable);
  d->Selected = newSelected;
}

double qTarnelDICOMLoadable::confidence() const
{
  Q_D(const qTarnelDICOMLoadable);
  return d->Confidence;
}

void qTarnelDICOMLoadable::setConfidence(double newConfidence)
{
  Q_D(qTarnelDICOMLoadable);
  d->Confidence = newConfidence;
}

bool qTarnelDICOMLoadable::loadSuccess() const
{
  Q_D(const qTarnelDICOMLoadable);
  return d->LoadSuccess;
}

void qTarnelDICOMLoadable::setLoadSuccess(bool newLoadSuccess)
{
  Q_D(qTarnelDICOMLoadable);
  d->LoadSuccess = newLoadSuccess;
}

QStringList qTarnelDICOMLoadable::referencedInstanceUIDs() const
{
  Q_D(const qTarnelDICOMLoadable);
  return d->ReferencedInstanceUIDs;
}

void qTarnelDICOMLoadable::setReferencedInstanceUIDs(const QStringList& newReferencedInstanceUIDs)
{
  Q_D(qTarnelDICOMLoadable);
  d->ReferencedInstanceUIDs = newReferencedInstanceUIDs;
}

void qTarnelDICOMLoadable::copyToVtkLoadable(vtkTarnelDICOMLoadable* vtkLoadable)
{
  Q_D(qTarnelDICOMLoadable);
  if (!vtkLoadable)
  {
    return;
  }
  // The byte array made by toUtf8() lives until the end of its statement, so the pointer is valid
  // during the call only.
  vtkLoadable->SetName(d->Name.toUtf8().constData());
  vtkLoadable->SetTooltip(d->Tooltip.toUtf8().constData());
  vtkLoadable->SetWarning(d->Warning.toUtf8().constData());
  vtkLoadable->SetSelected(d->Selected);
  vtkLoadable->SetConfidence(d->Confidence);
  vtkLoadable->SetLoadSuccess(d->LoadSuccess);
  for (const QString& file : d->Files)
  {
    vtkLoadable->AddFile(file.toUtf8().constData());
  }
  for (const QString& uid : d->ReferencedInstanceUIDs)
  {
    vtkLoadable->AddReferencedInstanceUID(uid.toUtf8().constData());
  }
}

void qTarnelDICOMLoadable::copyFromVtkLoadable(vtkTarnelDICOMLoadable* vtkLoadable)
{
  Q_D(qTarnelDICOMLoadable);
  if (!vtkLoadable)
  {
    return;
  }
  // A null text replaces the value held here too, so the default "Unknown" does not survive
  // copying from a form without a name.
  d->Name = fromVTK(vtkLoadable->GetName());
  d->Tooltip = fromVTK(vtkLoadable->GetTooltip());
  d->Warning = fromVTK(vtkLoadable->GetWarning());
  d->Selected = vtkLoadable->GetSelected();
  d->Confidence = vtkLoadable->GetConfidence();
  d->LoadSuccess = vtkLoadable->GetLoadSuccess();
  // A null array leaves the list as it is. Copying the same form with 3 files twice gives 6
  // entries; empty the list with setFiles() first when an exact copy is needed.
  if (vtkStringArray* files = vtkLoadable->GetFiles())
  {
    for (vtkIdType i = 0; i < files->GetNumberOfValues(); ++i)
    {
      d->Files << QString::fromUtf8(files->GetValue(i).c_str());
    }
  }
  if (vtkStringArray* uids = vtkLoadable->GetReferencedInstanceUIDs())
  {
    for (vtkIdType i = 0; i < uids->GetNumberOfValues(); ++i)
    {
      d->ReferencedInstanceUIDs << QString::fromUtf8(uids->GetValue(i).c_str());
    }
  }
}
