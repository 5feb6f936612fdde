-- A folder for the file list scripts: the usual examples (a.txt, B.TXT, readme without extension,
-- src and my.dir), a dot file, a read-only file, a FIFO, sizes 9 and 10, a dangling link, all with
-- the same local write time (2024-03-05 14:07:09).
local fixture = {}

function fixture.make(dir)
  local q = "'" .. dir .. "'"
  assert(os.execute("rm -rf " .. q .. " && mkdir -p " .. q .. "/src " .. q .. "/my.dir && cd " .. q .. [[ &&
    printf hi > a.txt && printf HI > B.TXT && : > readme && printf x > .profile && printf ro > ro.txt &&
    printf 123456789 > nine && printf 1234567890 > ten && mkfifo fifo && ln -s nowhere dangling &&
    touch -h -t 202403051407.09 a.txt B.TXT readme .profile ro.txt nine ten fifo src my.dir . &&
    chmod 444 ro.txt]]))
  return dir
end

-- The date and time columns as the C library writes them in the default locale, when the
-- environment leaves the time locale unset; nil when a locale is chosen (its texts vary).
function fixture.dateTime()
  for _, name in ipairs{"LC_ALL", "LC_TIME", "LANG"} do
    local v = os.getenv(name)
    if v and v ~= "" and v ~= "C" and v ~= "POSIX" and not v:match("^C%.") then return nil end
  end
  return "03/05/24", "02:07.09 PM"
end

return fixture
