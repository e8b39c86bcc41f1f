// The faces the program names that the platform stands in for with free ones (its font rules
// map each name, compared exactly, to its stand-in), as code page 932 bytes.
#pragma once

// "HG創英角ﾎﾟｯﾌﾟ体": the display face, fixed-pitch.
constexpr char FACE_NAME_DISPLAY[] = "\x48\x47\x91\x6E\x89\x70\x8A\x70\xCE\xDF\xAF\xCC\xDF\x91\xCC";
