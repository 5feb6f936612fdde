-- Sound files for the sound scripts: silent 8 kHz mono 16-bit WAVs of a given length, and the null
-- sink's event log (QUILLON_AUDIO=null:FILE, set for these scripts by tests/scripts/CMakeLists.txt).
local sounds = {}

function sounds.wav(path, ms)
  local frames = 8 * ms
  local data = frames * 2
  local out = assert(io.open(path, "wb"))
  out:write("RIFF", string.pack("<I4", 36 + data), "WAVEfmt ",
            string.pack("<I4I2I2I4I4I2I2", 16, 1, 1, 8000, 16000, 2, 16), "data", string.pack("<I4", data),
            string.rep("\0", data))
  out:close()
  return path
end

-- The events logged so far, as one string of lines joined by ",".
function sounds.log()
  local path = assert(os.getenv("QUILLON_AUDIO"), "QUILLON_AUDIO is set"):match("^null:(.+)$")
  local f = io.open(path, "r")
  if not f then return "" end
  local lines = {}
  for line in f:lines() do lines[#lines + 1] = line end
  f:close()
  return table.concat(lines, ",")
end

-- Starts the log afresh.
function sounds.clear()
  local path = os.getenv("QUILLON_AUDIO"):match("^null:(.+)$")
  os.remove(path)
end

return sounds
