// The on-screen keypads' key files, read as the program reads them: lines of
// the system code page, then the layout and each key's edit of a text.
#include "Fuzz_Support.h"
#include "observation/Keypad_Files.h"
#include "platform/Cp932.h"

using namespace brolvex;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Quiet_Seams seams;
  const Keypad_Layout k = Parse_Keypad_File(Split_Lines(From_Cp932(fuzz::Bytes(data, size))));
  Keypad_Edit box{QStringLiteral("12.5"), 2, 1};
  for (const auto& row : k.keys)
    for (const Keypad_Key& key : row)
      if (!key.text.isEmpty()) box = Apply_Edit_Key(box, key.text);
  return 0;
}
