-- A folder tree for the directory list scripts:
--   tree/alpha/beta/{Delta, gamma, system32, .hidden}, a file beside them, tree/alpha/other
--   share/docs/letters, share/music (served as \\srv\pub by the scripts' QUILLON_SHARES)
local fixture = {}

function fixture.make(dir)
  local q = "'" .. dir .. "'"
  assert(os.execute("rm -rf " .. q .. " && mkdir -p " .. q .. " && cd " .. q .. [[ &&
    mkdir -p tree/alpha/beta/Delta tree/alpha/beta/gamma tree/alpha/beta/system32 tree/alpha/beta/.hidden &&
    mkdir -p tree/alpha/other share/docs/letters share/music && : > tree/alpha/beta/file.txt]]))
  return dir
end

-- The texts of every line.
function fixture.lines(d)
  local t = {}
  for i = 0, d.ListCount - 1 do t[#t + 1] = d:get("List", i) end
  return t
end

-- The DOS form of a native folder under C:.
function fixture.dos(native)
  return "C:" .. native:gsub("/", "\\")
end

return fixture
