// Reads a zip archive (a .vsix) with node's own zlib: the names and bytes
// of its files, from its central directory.
'use strict';
const zlib = require('node:zlib');

const END_OF_DIRECTORY = 0x06054b50;
const DIRECTORY_ENTRY = 0x02014b50;
const LOCAL_HEADER = 0x04034b50;

// A Map from each file's name to a function that returns its bytes.
function readZip(archive) {
  let end = archive.length - 22;
  while (end >= 0 && archive.readUInt32LE(end) !== END_OF_DIRECTORY) --end;
  if (end < 0) throw new Error('no end of central directory: not a zip');
  const count = archive.readUInt16LE(end + 10);
  let at = archive.readUInt32LE(end + 16);
  const files = new Map();
  for (let i = 0; i < count; ++i) {
    if (archive.readUInt32LE(at) !== DIRECTORY_ENTRY) {
      throw new Error(`central directory entry ${i} is damaged`);
    }
    const method = archive.readUInt16LE(at + 10);
    const packed = archive.readUInt32LE(at + 20);
    const nameLength = archive.readUInt16LE(at + 28);
    const extraLength = archive.readUInt16LE(at + 30);
    const commentLength = archive.readUInt16LE(at + 32);
    const local = archive.readUInt32LE(at + 42);
    const name = archive.toString('utf8', at + 46, at + 46 + nameLength);
    files.set(name, () => {
      if (archive.readUInt32LE(local) !== LOCAL_HEADER) {
        throw new Error(`${name}: its local header is damaged`);
      }
      const start = local + 30 + archive.readUInt16LE(local + 26) +
        archive.readUInt16LE(local + 28);
      const bytes = archive.subarray(start, start + packed);
      if (method === 0) return bytes;
      if (method === 8) return zlib.inflateRawSync(bytes);
      throw new Error(`${name}: compression method ${method}`);
    });
    at += 46 + nameLength + extraLength + commentLength;
  }
  return files;
}

module.exports = { readZip };
