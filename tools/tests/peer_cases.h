// The list of the peers' test images that imagelib/tests/peer_images.py
// writes (peer_cases.txt in the working folder), for the tests that read
// those images through a reader family of ours.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct PeerCase {
  std::string file;
  bool readable = false;  // ImageMagick decodes an image from it
  int width = 0, height = 0;
  std::string reference;  // ImageMagick's R, G, B bytes
};

// The family's cases; false when the images could not be had.
inline bool PeerCasesOf(const char* family, std::vector<PeerCase>* cases) {
  std::ifstream list("peer_cases.txt");
  std::string line;
  bool any = false;
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    std::string kind, file, width;
    fields >> kind >> file >> width;
    any = any || !file.empty();
    if (kind != family) continue;
    PeerCase c;
    c.file = file;
    c.readable = width != "unreadable";
    if (c.readable) {
      c.width = std::stoi(width);
      fields >> c.height >> c.reference;
    }
    cases->push_back(c);
  }
  return any;
}
