/*
 * Re-orients a volume so that its voxel axes run in a requested anatomical orientation, without
 * resampling it. The entry point probes the input's component type and dispatches to a function
 * templated on the voxel type. That function reads the volume, looks the orientation name up in a
 * table, lets ITK permute and flip the grid, and resets the origin so that input and output share
 * one physical centre before the result is written. The orientation filter has to be updated
 * before the centres are compared, because the comparison reads the geometry of its output.
 */
#include "OrientScalarVolumeCLP.h"

#include "TarnelCLIVoxelTypes.h"
#include "TarnelCLIOutputFile.h"
#include "itkPluginFilterWatcher.h"
#include "itkPluginUtilities.h"
#include "itkToolVolumes.h"

#include <itkChangeInformationImageFilter.h>
#include <itkImage.h>
#include <itkImageFileWriter.h>
#include <itkOrientImageFilter.h>
#include <itkSpatialOrientation.h>

#include <map>

namespace tarnel_itk
{
/// The origin that puts the physical centre of the moving image on the
/// physical centre of the reference image. Changes neither image.
template <typename TImage>
void AlignVolumeCenters(const TImage* reference, const TImage* moving, typename TImage::PointType& origin)
{
  using PointType = typename TImage::PointType;
  // The centre is found in continuous index space and then mapped to world space, so spacing,
  // origin and direction all take part. The formula presumes a region that starts at index 0.
  auto centreOf = [](const TImage* image) {
    const typename TImage::SizeType size = image->GetLargestPossibleRegion().GetSize();
    itk::ContinuousIndex<double, TImage::ImageDimension> index;
    for (unsigned int i = 0; i < TImage::ImageDimension; ++i)
    {
      // Indices name voxel centres, so the middle of n voxels is (n - 1) / 2: 4 voxels give 1.5, 3
      // give 1 and 1 gives 0. The cast comes before the subtraction because the size is unsigned.
      index[i] = (static_cast<double>(size[i]) - 1.0) * 0.5;
    }
    PointType centre;
    image->TransformContinuousIndexToPhysicalPoint(index, centre);
    return centre;
  };
  const PointType referenceCentre = centreOf(reference);
  const PointType movingCentre = centreOf(moving);
  for (unsigned int i = 0; i < TImage::ImageDimension; ++i)
  {
    // Moving the origin by a vector moves every voxel by that vector, so taking away the offset
    // between the centres brings them together. With a moving centre of 11.5, a reference centre
    // of 8.5 and a moving origin of 13, the new origin is 13 - 3 = 10.
    origin[i] = moving->GetOrigin()[i] - (movingCentre[i] - referenceCentre[i]);
  }
}
} // namespace tarnel_itk

namespace orientscalarvolume
{
using OrientationCode = itk::SpatialOrientation::ValidCoordinateOrientationFlags;

// Fills the table from orientation names to ITK flags: the 48 axis codes (6 axis orders times 8
// choices of sign) and three view names. Keys are case-sensitive. In these ITK flags each letter
// names the side an axis starts from, so RAI, not LPS, is the identity direction.
inline void CreateOrientationMap(std::map<std::string, OrientationCode>& orientationMap)
{
  // The view names are aliases: each shares its flag with the code entered further down, so
  // "Axial" and "RAI" give the same output.
  orientationMap["Axial"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_RAI;
  orientationMap["Coronal"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_RSA;
  orientationMap["Sagittal"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_ASL;
  orientationMap["RIP"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_RIP;
  orientationMap["LIP"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_LIP;
  orientationMap["RSP"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_RSP;
  orientationMap["LSP"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_LSP;
  orientationMap["RIA"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_RIA;
  orientationMap["LIA"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_LIA;
  orientationMap["RSA"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_RSA;
  orientationMap["LSA"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_LSA;
  orientationMap["IRP"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_IRP;
  orientationMap["ILP"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_ILP;
  orientationMap["SRP"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_SRP;
  orientationMap["SLP"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_SLP;
  orientationMap["IRA"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_IRA;
  orientationMap["ILA"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_ILA;
  orientationMap["SRA"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_SRA;
  orientationMap["SLA"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_SLA;
  orientationMap["RPI"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_RPI;
  orientationMap["LPI"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_LPI;
  orientationMap["RAI"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_RAI;
  orientationMap["LAI"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_LAI;
  orientationMap["RPS"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_RPS;
  orientationMap["LPS"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_LPS;
  orientationMap["RAS"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_RAS;
  orientationMap["LAS"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_LAS;
  orientationMap["PRI"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_PRI;
  orientationMap["PLI"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_PLI;
  orientationMap["ARI"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_ARI;
  orientationMap["ALI"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_ALI;
  orientationMap["PRS"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_PRS;
  orientationMap["PLS"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_PLS;
  orientationMap["ARS"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_ARS;
  orientationMap["ALS"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_ALS;
  orientationMap["IPR"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_IPR;
  orientationMap["SPR"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_SPR;
  orientationMap["IAR"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_IAR;
  orientationMap["SAR"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_SAR;
  orientationMap["IPL"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_IPL;
  orientationMap["SPL"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_SPL;
  orientationMap["IAL"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_IAL;
  orientationMap["SAL"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_SAL;
  orientationMap["PIR"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_PIR;
  orientationMap["PSR"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_PSR;
  orientationMap["AIR"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_AIR;
  orientationMap["ASR"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_ASR;
  orientationMap["PIL"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_PIL;
  orientationMap["PSL"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_PSL;
  orientationMap["AIL"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_AIL;
  orientationMap["ASL"] = itk::SpatialOrientation::ITK_COORDINATE_ORIENTATION_ASL;
}

// Runs the whole tool for one voxel type. The last parameter is unnamed because only its type
// matters: passing a value is how the caller selects T.
template <typename T>
int DoIt(int argc, char* argv[], T)
{
  // Declares the variables that hold the parsed arguments, among them inputVolume1, orientation,
  // outputVolume and CLPProcessInformation.
  PARSE_ARGS;

  using ImageType = itk::Image<T, 3>;
  using OrientType = itk::OrientImageFilter<ImageType, ImageType>;
  using ChangeType = itk::ChangeInformationImageFilter<ImageType>;
  using WriterType = itk::ImageFileWriter<ImageType>;

  typename ImageType::Pointer input =
    tarnel_itk::ReadVolume<ImageType>(inputVolume1, "Read Volume 1", CLPProcessInformation);

  typename OrientType::Pointer orient = OrientType::New();
  // Attached before the filter runs, so that the start of the run is reported too.
  tarnel_itk::PluginFilterWatcher watchOrient(orient, "Orient image", CLPProcessInformation);

  std::map<std::string, OrientationCode> orientationMap;
  CreateOrientationMap(orientationMap);
  // find leaves the table unchanged on a miss, whereas operator[] would insert an entry and hide
  // the unknown name.
  const auto code = orientationMap.find(orientation);
  if (code == orientationMap.end())
  {
    // The parser's constraint admits only names of the table.
    std::cerr << "Unknown orientation " << orientation << std::endl;
    return EXIT_FAILURE;
  }
  orient->SetInput(input);
  // Takes the present orientation from the input's direction matrix. Without it the filter would
  // rely on an orientation given by hand, and none is given here.
  orient->UseImageDirectionOn();
  orient->SetDesiredCoordinateOrientation(code->second);
  orient->Update();

  typename ImageType::PointType origin;
  // The template argument is spelled out so that the smart pointer can convert to a raw pointer;
  // deduction would not match it.
  tarnel_itk::AlignVolumeCenters<ImageType>(input, orient->GetOutput(), origin);

  typename ChangeType::Pointer change = ChangeType::New();
  change->SetInput(orient->GetOutput());
  // Enables the change of origin only, so spacing and direction pass through. Without this switch
  // the origin set below would have no effect.
  change->ChangeOriginOn();
  change->SetOutputOrigin(origin);
  change->Update();

  typename WriterType::Pointer writer = WriterType::New();
  tarnel_itk::PluginFilterWatcher watchWriter(writer, "Write Volume", CLPProcessInformation);
  writer->SetInput(change->GetOutput());
  tarnel_cli::WriteOutput(writer.GetPointer(), outputVolume);

  std::cout << "Input origin is: " << input->GetOrigin() << std::endl;
  std::cout << "Output origin is: " << change->GetOutput()->GetOrigin() << std::endl;
  return EXIT_SUCCESS;
}
} // namespace orientscalarvolume

// Explicitly instantiates DoIt for one voxel type. When TARNEL_CLI_VOXEL_TYPE is defined the entry
// point below drops out, so a unit compiled that way does not define it again.
#define ORIENTSCALARVOLUME_WORK(T) template int orientscalarvolume::DoIt<T>(int, char*[], T);
TARNEL_CLI_VOXEL_TYPE_UNITS(ORIENTSCALARVOLUME_WORK)

#ifndef TARNEL_CLI_VOXEL_TYPE
int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;

  // The arguments are parsed here just to learn which file to probe; DoIt parses them again. The
  // value of voxel is unused, its type picks the instantiation, and DoIt's exit code is handed
  // back.
  return tarnel_cli::ProbeAndDispatchVolumeTool(
    argv[0], { inputVolume1 }, [&](auto voxel) { return orientscalarvolume::DoIt(argc, argv, voxel); },
    "unknown component type");
}
#endif
